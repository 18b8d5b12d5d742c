// The budgeting page's Transactions tab under Xvfb on the reports' benchmark
// store (100,000 transactions over ten years in 20 accounts, so about 5,000
// in the Recent window and 10,000 in a year), in a shown 1280 × 1000 window
// of the light theme. Each time is the median of several runs beside its bar:
// - the page built on the tab with a fresh provider scope until the first
//   rows of the Recent window are drawn (bar 300 ms), and until the whole
//   window is in place, beside the bare query of its first rows;
// - the left arrow from Recent to the whole year before in place
//   (bar 400 ms);
// - one keystroke in the search (a new text each run, typed while the last
//   key's whole list is read) to the new list's first rows drawn (bar
//   100 ms), each key's time too, beside the bare query of a search's first
//   rows;
// - the page scrolled through that year's 10,000 rows, 400 pixels a frame:
//   each frame's own work (the scroll, then layout and paint), its median,
//   99th percentile and slowest in wall and processor time (bar: every
//   frame under 16 ms), beside a floor (the same page painted again unmoved);
// - memory: every month of ten years chosen, then 30 letters typed, then
//   35 s without input: how many members of the keys family still hold keys
//   (the watched one only) and how far the resident memory rose from before
//   the first choice (bar under 20 MB).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display; naming parts ("open",
// "year", "search", "scroll", "memory") runs only those:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/transactions_tab_bench [part...]

#include <glib.h>
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "app/screens/budgeting/transactions_tab.h"
#include "app/services/ledger/database_service.h"
#include "bench/benchmark_screen.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "bench/scroll_frames.h"
#include "app/database/app_database.h"
#include "platform/files/application_support.h"
#include "platform/state/provider_container.h"
#include "platform/ui/widget_finder.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;
using Stopwatch = std::chrono::steady_clock;

constexpr int kScrollStep = 400;

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// The page on its Transactions tab, in a scope of its own.
class TabPage {
 public:
  explicit TabPage(BenchmarkScreen& screen)
      : screen_(screen), context_(screen.modalHost(), screen.snackBarHost(), container_) {
    budgetingTabProvider.notifierIn(container_).setState(2);
    page_ = Gtk::manage(new BudgetingScreen(context_));
    screen_.modalHost().setContent(*page_);
    tab_ = &dynamic_cast<TransactionsTab&>(WidgetFinder::requireByName(*page_, "transactions_tab"));
  }
  // The modal host destroys the page it lets go of once the loop runs: here,
  // while the scope the page watches still exists.
  ~TabPage() {
    screen_.showEmpty();
    runPending();
  }

  TransactionsTab& tab() { return *tab_; }
  ProviderContainer& container() { return container_; }
  Gtk::ScrolledWindow& scroll() {
    return *static_cast<Gtk::ScrolledWindow*>(
        Glib::wrap(gtk_widget_get_ancestor(GTK_WIDGET(tab_->gobj()), GTK_TYPE_SCROLLED_WINDOW)));
  }

  // Runs the loop until the list of the current filter shows its first rows
  // (the newest rows, or the whole list).
  void waitForRows() {
    const auto shown = [&] {
      const auto& newest = container_.read(firstTransactionsProvider(tab_->filters()));
      return (newest.hasValue() && !newest.isLoading()) || wholeListed();
    };
    waitUntilBuilt(shown);
  }
  // Runs the loop until the whole list of the current filter is in place.
  void waitForWholeList() {
    waitUntilBuilt([&] { return wholeListed(); });
  }

 private:
  bool wholeListed() {
    return !container_.read(transactionKeysProvider(tab_->filters())).isLoading() && tab_->showsWholeList();
  }
  void waitUntilBuilt(const std::function<bool()>& listed) {
    const auto shown = [&] {
      auto& section = tab_->listSection();
      return section.face() == AsyncSectionFrame::Face::content && listed() &&
             (section.rows().empty() || section.list().endBuilt() > section.list().firstBuilt());
    };
    while (!shown()) g_main_context_iteration(nullptr, TRUE);
  }

  BenchmarkScreen& screen_;
  ProviderContainer container_;
  ScreenContext context_;
  BudgetingScreen* page_ = nullptr;
  TransactionsTab* tab_ = nullptr;
};

// The Recent window's lower bound on the store's dates.
std::string recentWindowCondition() {
  const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Clock::now()));
  const auto first = std::chrono::year_month(today.year(), today.month()) - std::chrono::months(5);
  char bound[40];
  std::snprintf(bound, sizeof bound, "date >= '%04d-%02u-01T00:00:00.000'", static_cast<int>(first.year()),
                static_cast<unsigned>(first.month()));
  return bound;
}

// The fastest of several runs of the bare query of a list's first rows on
// the store's file, every column read.
void printFirstRowsFloor(const char* label, const std::string& where) {
  sqlite3* db = nullptr;
  const auto file = applicationSupportDirectory() / kDatabaseFileName;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const auto sql = "SELECT * FROM transactions WHERE " + where + " ORDER BY date DESC LIMIT " +
                   std::to_string(kFirstListedRows);
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = Stopwatch::now();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
      for (int column = 0; column < sqlite3_column_count(statement); ++column) sqlite3_column_text(statement, column);
    sqlite3_finalize(statement);
    best = std::min(best, std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count());
  }
  sqlite3_close(db);
  std::printf("  %-58s %6.1f ms\n", label, best);
}

}  // namespace

int main(int argc, char** argv) {
  auto screen = BenchmarkScreen::start("transactions_tab_bench");
  if (!screen) return 1;
  Gtk::Window& window = screen->window();

  std::unique_ptr<TabPage> page;
  const auto dropPage = [&] {
    page.reset();
    runPending();
    waitForPaintedFrame(window);
    settleFrameClock();
  };
  const auto shownPage = [&] {
    page = std::make_unique<TabPage>(*screen);
    page->waitForRows();
    waitForPaintedFrame(window);
  };

  std::printf("transactions tab, %d transactions, median of %d runs\n", kBenchmarkTransactions, kScreenRuns);
  const auto rowsShown = [&] {
    const auto& value = page->container().read(transactionKeysProvider(page->tab().filters()));
    return value.hasValue() ? value.value().keys.size() : 0;
  };
  if (partWanted(argc, argv, "open")) {
    printTimings("tab shown to the first rows of the Recent window", timeRuns(shownPage, dropPage), 300);
    const auto wholePage = [&] {
      page = std::make_unique<TabPage>(*screen);
      page->waitForWholeList();
      waitForPaintedFrame(window);
    };
    printTimings("tab shown to the whole Recent window in place", timeRuns(wholePage, dropPage), 1000);
    printFirstRowsFloor("floor: the bare query of the Recent window's first rows", recentWindowCondition());
  }

  if (partWanted(argc, argv, "year")) {
    dropPage();
    shownPage();
    std::printf("    (%zu transactions in the Recent window)\n", rowsShown());
    settleFrameClock();

    const auto yearBack = timeRuns(
        [&] {
          WidgetFinder::activate(page->tab(), "year_back");
          page->waitForWholeList();
          waitForPaintedFrame(window);
        },
        [&] {
          dropPage();
          shownPage();
          settleFrameClock();
        });
    printTimings("\"All\" of the year before to its first rows", yearBack, 400);
    WidgetFinder::activate(page->tab(), "year_back");
    page->waitForWholeList();
    std::printf("    (%zu transactions in the year)\n", rowsShown());
  }

  if (partWanted(argc, argv, "search")) {
    dropPage();
    shownPage();
    settleFrameClock();
    auto& search = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(page->tab(), "transaction_search"));
    const std::string keys = "0123456789paymentx";
    std::size_t key = 0;
    const auto keystroke = timeRuns(
        [&] {
          search.set_text(std::string(1, keys[key++ % keys.size()]));
          page->waitForRows();
          waitForPaintedFrame(window);
        },
        [] { settleFrameClock(); });
    printTimings("a keystroke in the search to the new list", keystroke, 100);
    std::printf("    each key, in typing order:");
    for (const double wall : keystroke.walls) std::printf(" %.0f", wall);
    std::printf(" ms\n");
    printFirstRowsFloor("floor: the bare query of a search's first rows",
                        recentWindowCondition() + " AND lower(description) LIKE '%7%'");
  }

  if (partWanted(argc, argv, "scroll")) {
    // Scrolling the whole of a year.
    dropPage();
    shownPage();
    WidgetFinder::activate(page->tab(), "year_back");
    page->waitForWholeList();
    waitForPaintedFrame(window);
    const std::size_t yearRows = page->tab().listSection().rows().size();
    const ScrollFrames frames =
        scrollToTheEnd(window, page->scroll(), kScrollStep, &page->tab().listSection().list());
    printScrollFrames(("scrolling " + std::to_string(yearRows) + " rows, one frame per 400 px").c_str(), frames);
    std::vector<double> still;
    for (int i = 0; i < 200; ++i) {
      settleFrameClock();
      const auto start = Stopwatch::now();
      waitForPaintedFrame(window);
      still.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count());
    }
    std::printf("    a floor: the same page painted again without scrolling: median %.1f ms, 99th percentile %.1f ms\n",
                percentile(still, 0.5), percentile(still, 0.99));
    std::printf("    row widgets made in the page's life: %zu\n", page->tab().listSection().list().madeCount());
    printBareWindowFloors(1280, 1000, kScrollStep, frames.size());
  }

  if (partWanted(argc, argv, "memory")) {
    // Memory: ten years of months, 30 letters, then idle.
    dropPage();
    shownPage();
    std::vector<TransactionFilters> members{page->tab().filters()};
    const double before = residentMegabytes();
    const auto choose = [&](const std::string& control) {
      WidgetFinder::activate(page->tab(), control);
      page->waitForRows();
      members.push_back(page->tab().filters());
    };
    for (int year = 0; year < 10; ++year) {
      for (unsigned month = 1; month <= 12; ++month) choose("date_month_" + std::to_string(month));
      choose("year_back");
    }
    auto& field = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(page->tab(), "transaction_search"));
    const std::string letters = "paymentpaymentpaymentpaymentpa";
    for (std::size_t typed = 1; typed <= letters.size(); ++typed) {
      field.set_text(letters.substr(0, typed));
      page->waitForRows();
      members.push_back(page->tab().filters());
    }
    const double busy = residentMegabytes();
    const auto idleUntil = Stopwatch::now() + std::chrono::seconds(35);
    while (Stopwatch::now() < idleUntil) {
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(10'000);
    }
    std::size_t holding = 0;
    for (const auto& member : members)
      if (transactionKeysProvider(member).elementIn(page->container()).value().hasValue()) ++holding;
    const double after = residentMegabytes();
    std::printf("  memory: %zu choices; after them %.1f MB resident, after 35 s idle %.1f MB; up %.1f MB from %.1f MB"
                " before the first choice   (bar under 20 MB)%s\n",
                members.size() - 1, busy, after, after - before, before, after - before >= 20 ? "  OVER" : "");
    std::printf("    members still holding keys after the idle time: %zu of %zu (the watched one only: %s)\n", holding,
                members.size(), holding == 1 ? "yes" : "NO");
  }
  dropPage();
  printLoad();
  DatabaseService::close();
  return 0;
}
