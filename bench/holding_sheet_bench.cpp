// The holding sheet under Xvfb, in a shown 420 × 860 window of the light
// theme, on the reports' benchmark store (100,000 transactions, 200
// holdings) with a local price server. Each figure is the median of several
// runs beside its bar:
// - a property bought 30 years ago (361 monthly rows) edited with a new
//   cost basis: "Update Holding" pressed until the sheet has closed and the
//   next frame is painted, its timeline rebuilt (bar 150 ms);
// - one keystroke in the name field and in the ticker field of the same
//   stock holding's sheet until the frame it asks for is painted (bar 4 ms):
//   the first letter in an empty field (the ticker's starts the look-up
//   timer and shows the look-up spinner) and a further letter while typing
//   on (the timer restarts, the spinner already turns). That frame draws what
//   the keystroke invalidated; the further letter is also timed with the
//   whole window painted again, the sheet's full paint, beside it. A
//   keystroke only keeps the typed text and calls nothing of the store.
//   GTK's animations are off, as in every screen bench: a turning look-up
//   spinner would hold each keystroke's frame until its own next frame, up to
//   a refresh interval later, whatever the keystroke costs.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/holding_sheet_bench

#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/screen_context.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/clock/iso_date_time.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/local_http_server.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr char kEquityAccount[] = "account-19";
constexpr int kYears = 30;

Account equityAccount() {
  for (const auto& account : DatabaseService::getAccounts().wait())
    if (account.id() == kEquityAccount) return account;
  std::fprintf(stderr, "the benchmark store has no account %s\n", kEquityAccount);
  std::exit(1);
}

InvestmentHolding oldProperty() {
  const auto now = std::chrono::floor<std::chrono::days>(Clock::now());
  const std::chrono::year_month_day today{now};
  const std::chrono::year bought = today.year() - std::chrono::years(kYears);
  return InvestmentHolding({.id = "old-property", .accountId = kEquityAccount, .name = "Family house",
                            .assetClass = "real_estate", .units = 1, .price = 150000, .currency = "EUR",
                            .costBasis = 150000, .appreciationRate = 2.5,
                            .acquisitionDate =
                                localDate(static_cast<int>(bought), static_cast<unsigned>(today.month()), 1)});
}

void closeAll(ModalHost& host, Gtk::Window& window) {
  host.dismissAll();
  while (host.depth() > 0) g_main_context_iteration(nullptr, TRUE);
  waitForPaintedFrame(window);
  settleFrameClock();
}

HoldingSheetPanel& openedPanel(ModalHost& host) {
  return dynamic_cast<HoldingSheetPanel&>(WidgetFinder::requireByName(*host.topContent(), "holding_sheet"));
}

LabeledTextField& fieldOf(ModalHost& host, const std::string& name) {
  return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(openedPanel(host), name));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: every row is in euros or has fresh rates,
  // and the prices come from a local server.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  testkit::LocalHttpServer prices;
  prices.answer("GET", "/v7/finance/quote",
                {.body = R"({"quoteResponse":{"result":[{"symbol":"AAPL","regularMarketPrice":187.4}]}})"});
  testkit::ScopedEnvironmentVariable yahooHost("VANDRELLE_YAHOO_HOST", prices.baseUrl());
  testkit::ScopedEnvironmentVariable stooqHost("VANDRELLE_STOOQ_HOST", prices.baseUrl());
  testkit::ScopedEnvironmentVariable coinGeckoHost("VANDRELLE_COINGECKO_HOST", prices.baseUrl());
  if (!startScreenBench("holding_sheet_bench")) return 1;
  AppStorage::init().wait();
  storeReportBenchmarkData();
  const Account account = equityAccount();
  DatabaseService::insertInvestmentHolding(oldProperty()).wait();
  const auto rows = DatabaseService::getSnapshotsForHolding("old-property").wait().size();

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  modalHost.setContent(page);
  window.set_default_size(420, 860);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);

  std::printf("holding sheet, %d transactions and %d holdings in the store, median of %d runs\n",
              kBenchmarkTransactions, kBenchmarkHoldings, kScreenRuns);
  int costBasis = 150000;
  const auto openEdit = [&] {
    closeAll(modalHost, window);
    const auto stored = DatabaseService::getInvestmentHoldings(std::string(kEquityAccount)).wait();
    for (const auto& holding : stored)
      if (holding.id() == "old-property") showAddHoldingSheet(context, account, holding);
    costBasis += 1000;
    fieldOf(modalHost, "value").setText(std::to_string(costBasis));
    waitForPaintedFrame(window);
    settleFrameClock();
  };
  openEdit();
  const auto saved = timeRuns(
      [&] {
        WidgetFinder::activate(openedPanel(modalHost), "save_button");
        while (modalHost.depth() > 0) g_main_context_iteration(nullptr, TRUE);
        waitForPaintedFrame(window);
      },
      openEdit);
  std::printf("  (%zu monthly rows rebuilt per save)\n", rows);
  printTimings("\"Update Holding\" to closed, 30 years of rows rebuilt", saved, 150);

  for (const char* name : {"name", "symbol"}) {
    closeAll(modalHost, window);
    showAddHoldingSheet(context, Account({.id = "account-16", .name = "Broker", .type = "broker",
                                          .currency = "EUR"}));
    auto& combo = dynamic_cast<LabeledDropDown&>(
        *WidgetFinder::requireByName(openedPanel(modalHost), "asset_class").get_parent());
    combo.choose(1);  // "Stocks": both fields on one sheet
    waitForPaintedFrame(window);
    settleFrameClock();
    LabeledTextField& field = fieldOf(modalHost, name);
    const auto keystroke = [&field, &window](std::function<std::string()> nextText, void (*wait)(Gtk::Window&)) {
      return [&field, &window, nextText, wait] {
        field.setText(nextText());
        wait(window);
      };
    };
    const auto firstLetters = timeRuns(keystroke([] { return std::string("A"); }, waitForOwnFrame), [&] {
      field.setText("");
      waitForPaintedFrame(window);
      settleFrameClock();
    });
    std::string typed = "A";
    const auto typeOn = [&typed] { return typed += 'A'; };
    const auto furtherLetters = timeRuns(keystroke(typeOn, waitForOwnFrame), settleFrameClock);
    const auto wholeWindow = timeRuns(keystroke(typeOn, waitForPaintedFrame), settleFrameClock);
    const std::string inField = std::string(" in the ") + name + " field";
    printTimings(("the first letter" + inField).c_str(), firstLetters, 4);
    printTimings(("a further letter" + inField).c_str(), furtherLetters, 4);
    printTimings(("a further letter" + inField + ", whole window painted").c_str(), wholeWindow, 4);
  }
  closeAll(modalHost, window);
  printLoad();
  DatabaseService::close();
  return 0;
}
