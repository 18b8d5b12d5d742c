// The settings page's cloud-sync block under Xvfb, signed in to the local
// backend server in the same process, in a shown 420 × 860 window of the
// light theme. Each figure is the median of several runs beside its bar:
// - a status emitted by the sync engine until the block has rebuilt its
//   tiles and the status tile shows it (16 ms: within a frame);
// - the same until the next frame is painted (16 ms).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/cloud_sync_section_bench

#include <cstdio>
#include <string>

#include "app/providers/auth_providers.h"
#include "app/screen_context.h"
#include "app/screens/settings/cloud_sync_section.h"
#include "app/screens/settings/sync_status_texts.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "bench/screen_timing.h"
#include "platform/clock/iso_date_time.h"
#include "platform/state/provider_container.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_dev_backend.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr double kFrameBar = 16;

// A status after a completed run that found `transactions` on both sides, so
// that every emission changes the status tile's words.
SyncStatus syncedWith(int transactions) {
  return SyncService::status().copyWith({.isSyncing = false,
                                         .lastSyncAt = localDateTime(2025, 3, 1, 14, 5),
                                         .localAccounts = 4,
                                         .localTransactions = transactions,
                                         .remoteAccounts = 4,
                                         .remoteTransactions = transactions,
                                         .clearError = true});
}

std::string shownSubtitle(CloudSyncSection& section) {
  Gtk::Widget* status = WidgetFinder::findByName(section, "cloud_status");
  return status ? WidgetFinder::labelText(*status, "tile_subtitle") : "";
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  if (!startScreenBench("cloud_sync_section_bench")) return 1;
  AppStorage::init().wait();

  testkit::TestDevBackend server;
  initializeBackendClient(server.url(), testkit::TestDevBackend::kAnonKey);
  testkit::pumpWait(AuthService::signUp("ada@example.com", "correct horse"));

  ScreenBenchWindow rig(420, 860);
  ProviderContainer container;
  const ScreenContext context(rig.modalHost, rig.snackBarHost, container);
  auto* section = Gtk::manage(new CloudSyncSection(context));
  rig.modalHost.setContent(*section);
  iterateUntil([&] { return container.read(isLoggedInProvider) && !shownSubtitle(*section).empty(); });
  waitForPaintedFrame(rig.window);

  int transactions = 0;
  const auto emitNext = [&] {
    const SyncStatus next = syncedWith(++transactions);
    SyncService::emitStatus(next);
    return syncStatusSubtitle(next);
  };
  const auto settle = [&] {
    waitForPaintedFrame(rig.window);
    settleFrameClock();
  };

  std::printf("cloud-sync block, signed in, median of %d runs\n", kScreenRuns);
  const auto rebuilt = timeRuns(
      [&] {
        const std::string expected = emitNext();
        iterateUntil([&] { return shownSubtitle(*section) == expected; });
      },
      settle);
  printTimings("status emitted until the block shows it", rebuilt, kFrameBar);
  const auto painted = timeRuns(
      [&] {
        const std::string expected = emitNext();
        iterateUntil([&] { return shownSubtitle(*section) == expected; });
        waitForPaintedFrame(rig.window);
      },
      settleFrameClock);
  printTimings("status emitted until the next frame is painted", painted, kFrameBar);
  printLoad();

  rig.modalHost.setContent(rig.blank);  // the host destroys the section it lets go of
  runPending();
  testkit::pumpWait(AuthService::signOut());
  return 0;
}
