// The account page and a holding's value history under Xvfb, in a shown
// 420 × 860 window of the light theme. Each figure is the median of several
// runs beside its bar:
// - the page of a checking account of 20,000 transactions, from the page
//   made until the end of the first frame painted with the card and the
//   first rows (bar 300 ms); the list builds only the rows in view;
// - scrolling that page from top to bottom, 200 px a frame: each frame's
//   own work (the scroll, then layout and paint), its median, 99th
//   percentile and slowest in wall and processor time (bar 16 ms each);
// - the value history of a holding with ten years of monthly rows (a
//   manual and an automatic row a month), from the sheet opened until it is
//   drawn with its cards (bar 60 ms).
// A timed program; ctest runs it once, small, as a check. Needs a display; naming parts ("open",
// "scroll", "history") runs only those:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/account_detail_bench [part...]

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>

#include "bench/bench_size.h"
#include "app/widgets/theme_host.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/account_detail_screen.h"
#include "app/screens/accounts/account_transactions_section.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/holding_mappers.h"
#include "bench/screen_timing.h"
#include "bench/scroll_frames.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

const int kTransactions = bench::sizeFor(20'000, 500);
constexpr int kMonths = 120;
constexpr int kScrollStep = 200;

void storeAccountOf20000() {
  DatabaseService::insertAccount(Account({.id = "main", .name = "Everyday", .type = "checking",
                                          .currency = "EUR", .institution = "Bank"}))
      .wait();
  std::vector<Transaction> rows;
  const LocalDateTime start = localDate(2016, 12, 1);
  for (int i = 0; i < kTransactions; ++i) {
    rows.push_back(Transaction({.id = "t" + std::to_string(i), .accountId = "main", .amount = 5.0 + i % 97,
                                .date = start + std::chrono::hours(4 * i),
                                .description = "Purchase " + std::to_string(i),
                                .category = i % 5 == 0 ? "Salary" : "Groceries", .isIncome = i % 5 == 0,
                                .currency = "EUR"}));
  }
  DatabaseService::insertTransactions(std::move(rows)).wait();
}

InvestmentHolding storeHoldingOfTenYears() {
  const InvestmentHolding holding({.id = "h", .accountId = "broker", .symbol = "XYZ", .name = "Xyz Corporation",
                                   .assetClass = "stocks", .units = 10, .price = 100, .currency = "EUR"});
  DatabaseService::insertAccount(Account({.id = "broker", .name = "Broker", .type = "broker"})).wait();
  DatabaseService::database()
      .run([companion = createInvestmentHoldingCompanion(holding)](SqlSession& session) {
        session.transaction([&] {
          InvestmentHoldingsTable::instance().insertOrReplace(session, companion);
          for (int month = 0; month < kMonths; ++month) {
            const std::string key = toMonthKey(localDate(2016 + month / 12, 1 + month % 12, 1));
            for (const char* source : {"manual", "auto"}) {
              HoldingSnapshotsTable::instance().insertOrReplace(
                  session, HoldingSnapshotsCompanion{.id = key + source, .holdingId = std::string("h"), .month = key,
                                                     .units = 10.0, .pricePerUnit = 100.0 + month,
                                                     .currency = std::string("EUR"),
                                                     .source = std::string(source)});
            }
          }
        });
      })
      .wait();
  return holding;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable pricesHost("VANDRELLE_YAHOO_HOST", "http://127.0.0.1:9");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "account_detail_bench needs a display: run it under xvfb-run\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  MainLoop::install();
  AppStorage::init().wait();
  storeAccountOf20000();
  const InvestmentHolding holding = storeHoldingOfTenYears();

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::Box blank(Gtk::ORIENTATION_VERTICAL);
  modalHost.setContent(blank);
  window.set_default_size(420, 860);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);
  selectedAccountIdProvider.notifierIn(container).setState(std::string("main"));
  // The list's keys load once; the page is what is timed.
  const auto loaded = [&] {
    const auto& keys = container.read(accountTransactionKeysProvider("main"));
    return keys.hasValue() && keys.value().keys.size() == static_cast<std::size_t>(kTransactions);
  };
  auto keepRows = container.watch(accountTransactionKeysProvider("main"), [] {});
  auto keepAccounts = container.watch(accountsProvider, [] {});
  iterateUntil(loaded);

  std::printf("account page of %d transactions, median of %d runs\n", kTransactions, kScreenRuns);
  AccountDetailScreen* page = nullptr;
  const auto section = [&]() -> AccountTransactionsSection* {
    return page ? dynamic_cast<AccountTransactionsSection*>(WidgetFinder::findByName(*page, "transactions_section"))
                : nullptr;
  };
  if (partWanted(argc, argv, "open")) {
    const auto opened = timeRuns(
        [&] {
          page = Gtk::manage(new AccountDetailScreen(context));
          modalHost.setContent(*page);
          page->show();
          waitForFrameShowing(window, [&] { return section() && section()->rows().endBuilt() > 0; });
        },
        [&] {
          modalHost.setContent(blank);
          page = nullptr;
          waitForPaintedFrame(window);
          settleFrameClock();
        });
    printTimings("page made to its card and first rows painted", opened, 300);
  }

  if (partWanted(argc, argv, "scroll")) {
    page = Gtk::manage(new AccountDetailScreen(context));
    modalHost.setContent(*page);
    page->show();
    iterateUntil([&] { return section() && section()->rows().endBuilt() > 0; });
    waitForPaintedFrame(window);
    settleFrameClock();
    const ScrollFrames frames = scrollToTheEnd(window, *page->page(), kScrollStep, &section()->rows());
    printScrollFrames("scrolling the whole list, one frame per 200 px", frames);
    std::printf("    row widgets made in the page's life: %zu\n", section()->rows().madeCount());
    printBareWindowFloors(420, 860, kScrollStep, frames.size());
  }

  if (partWanted(argc, argv, "history")) {
    modalHost.setContent(blank);
    waitForPaintedFrame(window);
    settleFrameClock();
    const auto history = timeRuns(
        [&] {
          showManageSnapshotsSheet(context, holding);
          auto* sheet = modalHost.topContent();
          iterateUntil([&] { return !dynamic_cast<SnapshotManagerPanel&>(*sheet).loading(); });
          waitForPaintedFrame(window);
          drawWhole(*sheet);
        },
        [&] {
          modalHost.dismissAll();
          iterateUntil([&] { return modalHost.depth() == 0; });
          waitForPaintedFrame(window);
          settleFrameClock();
        });
    printTimings("value history of ten years opened and drawn", history, 60);
  }
  printLoad();
  DatabaseService::close();
  return 0;
}
