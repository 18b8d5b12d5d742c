/*
 * Checks that the shell's background work starts the sync loop with exactly one timer and a first
 * run that it does not wait for. The run then carries the local content hash to the server row.
 */
#include <gtest/gtest.h>

#include "app/shell/shell_background_work.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"

namespace vandrelle {
namespace {

using testkit::SyncEngineTest;

class ShellSyncStart : public SyncEngineTest {};

TEST_F(ShellSyncStart, TheShellsBackgroundWorkStartsTheSyncLoopWithOneRunAtOnce) {
  // The run's log goes to stderr; it is captured here only to keep it out of the test output, and
  // it is dropped at the end.
  testing::internal::CaptureStderr();
  applicationShellBackgroundWork().startSyncLoop();

  EXPECT_EQ(1, SyncService::loopTimerCountForTesting());
  EXPECT_TRUE(SyncService::isSyncRunning());  // started, not waited for
  testkit::pumpUntil([] { return !SyncService::isSyncRunning(); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(localHash(), syncRow()["payload_hash"]);
}

}  // namespace
}  // namespace vandrelle
