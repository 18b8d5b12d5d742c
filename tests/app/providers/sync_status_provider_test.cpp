/*
 * Checks that `syncStatusProvider` gives `SyncService`'s current status on its first watch and
 * then each status emitted later. The service's status is reset before and after each test, so no
 * status carries over between tests.
 */
#include "app/providers/sync_status_provider.h"

#include <gtest/gtest.h>

#include "app/services/cloud/sync_service.h"
#include "platform/state/scoped_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

class SyncStatusProviderTest : public ::testing::Test {
 protected:
  SyncStatusProviderTest() { SyncService::resetForTesting(); }
  ~SyncStatusProviderTest() override { SyncService::resetForTesting(); }

  static bool holds(ProviderContainer& container, const SyncStatus& expected) {
    const auto* value = container.read(syncStatusProvider).valueOrNull();
    return value && *value == expected;
  }
};

TEST_F(SyncStatusProviderTest, YieldsTheCurrentStatusAtOnceAndThenEveryEmittedOne) {
  const SyncStatus paused{.isPaused = true};
  // Emitted before any container exists, so the provider must begin from the service's current
  // status, not only from later emissions.
  SyncService::emitStatus(paused);
  pumpPending();

  ProviderContainer container;
  ScopedConnection watch = container.watch(syncStatusProvider, [] {});
  EXPECT_TRUE(pumpUntil([&] { return holds(container, paused); }));

  const SyncStatus failed{.lastError = "Cloud schema not available"};
  SyncService::emitStatus(failed);
  EXPECT_TRUE(pumpUntil([&] { return holds(container, failed); }));
  EXPECT_EQ(failed, SyncService::status());
}

TEST_F(SyncStatusProviderTest, YieldsTheFirstStatusBeforeAnyWasEmitted) {
  ProviderContainer container;
  ScopedConnection watch = container.watch(syncStatusProvider, [] {});
  // With no status ever emitted, the first value is a default `SyncStatus`.
  EXPECT_TRUE(pumpUntil([&] { return holds(container, SyncStatus{}); }));
}

}  // namespace
}  // namespace vandrelle::testkit
