// The add-transaction sheet under Xvfb, in a shown 420 × 860 window of the
// light theme, with 20 accounts in the store and the list. Each figure is the
// median of several runs beside its bar:
// - the sheet asked for, its first frame painted and the whole sheet drawn
//   (bar 50 ms);
// - "Add" pressed until the sheet has closed and the next frame is painted,
//   beside the engine's insertTransaction of the same row alone; the
//   difference is what the sheet adds (bar 40 ms).
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/transaction_sheet_bench

#include <glib.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/screen_context.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/widget_finder.h"
#include "platform/uuid/uuid.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr int kAccounts = 20;

std::vector<Account> storeAccounts() {
  std::vector<Account> accounts;
  for (int i = 0; i < kAccounts; ++i) {
    const char* type = i % 4 == 0 ? "savings" : (i % 4 == 1 ? "broker" : "checking");
    accounts.push_back(Account({.id = "account-" + std::to_string(i), .name = "Account " + std::to_string(i),
                                .type = type, .currency = "EUR"}));
    DatabaseService::insertAccount(accounts.back()).wait();
  }
  return accounts;
}

void closeAll(ModalHost& host, Gtk::Window& window) {
  host.dismissAll();
  while (host.depth() > 0) g_main_context_iteration(nullptr, TRUE);
  waitForPaintedFrame(window);
  settleFrameClock();
}

AddTransactionPanel& openedPanel(ModalHost& host) {
  return dynamic_cast<AddTransactionPanel&>(WidgetFinder::requireByName(*host.topContent(), "add_transaction"));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: every row is in euros, so no rate is needed.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!bench::startGtkBench("transaction_sheet_bench")) return 1;
  AppStorage::init().wait();
  const auto accounts = storeAccounts();

  ProviderContainer container;
  ScreenBenchWindow screen(420, 860);
  ModalHost& modalHost = screen.modalHost;
  Gtk::Window& window = screen.window;
  ScreenContext context(modalHost, screen.snackBarHost, container);

  std::printf("add-transaction sheet, %d accounts, median of %d runs\n", kAccounts, kScreenRuns);
  const auto opened = timeRuns(
      [&] {
        showAddTransactionSheet(context, accounts);
        waitForPaintedFrame(window);
        drawWhole(*modalHost.topContent());
      },
      [&] { closeAll(modalHost, window); });
  printTimings("sheet asked for, its frame painted, all drawn", opened, 50);

  const auto openTyped = [&] {
    closeAll(modalHost, window);
    showAddTransactionSheet(context, accounts);
    auto& form = openedPanel(modalHost).form();
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(form, "description")).setText("Coffee");
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(form, "amount")).setText("3.20");
    waitForPaintedFrame(window);
    settleFrameClock();
  };
  openTyped();
  const auto added = timeRuns(
      [&] {
        WidgetFinder::activate(openedPanel(modalHost), "add_button");
        while (modalHost.depth() > 0) g_main_context_iteration(nullptr, TRUE);
        waitForPaintedFrame(window);
      },
      openTyped);
  const auto engine = timeRuns(
      [&] {
        DatabaseService::insertTransaction(Transaction({.id = newUuid(), .accountId = accounts.front().id(),
                                                        .amount = 3.2, .date = Clock::now(), .description = "Coffee",
                                                        .category = "Groceries", .currency = "EUR"}))
            .wait();
      },
      [] { runPending(); });
  // The bar is on the sheet's own share: the engine's median is subtracted.
  auto engineWalls = engine.walls;
  std::sort(engineWalls.begin(), engineWalls.end());
  const double engineMedian = engineWalls[engineWalls.size() / 2];
  printTimings("the engine's insertTransaction of the same row alone", engine, 40);
  Timings beyond = added;
  for (double& wall : beyond.walls) wall -= engineMedian;
  printTimings("\"Add\" to closed, beyond the engine write", beyond, 40);
  printLoad();
  DatabaseService::close();
  return 0;
}
