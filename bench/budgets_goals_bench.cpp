// The budgeting page's Budgets and Goals tabs under Xvfb on the reports'
// benchmark store (100,000 transactions over ten years in 20 accounts) with
// a budget for each of the 15 expense categories and 12 savings goals, in a
// shown 1280 × 1000 window of the light theme. Each figure is the median of
// several runs beside its bar:
// - the floor: 15 budget cards made and painted alone, with no store;
// - the Budgets pill pressed on a page showing the overview (the spending
//   already computed) until every card is drawn: a frame painted and the
//   whole page drawn (bar 100 ms);
// - the same in a fresh provider scope, so the budget list and the spending
//   report are loaded again (no bar: the report's own time);
// - "overall" chosen in the history range button until the cards show its
//   averages, a frame is painted and the cards are drawn (bar 150 ms);
// - the Goals pill pressed until every goal card is drawn (bar 100 ms).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/budgets_goals_bench

#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <cstdio>

#include "app/widgets/theme_host.h"
#include "app/models/category.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "app/screens/budgeting/budgets_tab.h"
#include "app/screens/budgeting/goals_tab.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/services/ledger/database_service.h"
#include "bench/budgeting_bench_world.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr std::size_t kGoals = 12;

std::size_t storeBudgetsAndGoals() {
  const auto categories = planning_sheet_rules::budgetCategories(Category::checkingCategories());
  int i = 0;
  for (const auto& category : categories)
    DatabaseService::insertBudget(
        Budget({.id = "budget-" + std::to_string(i++), .category = category.name(), .monthlyLimit = 150.0 * i}))
        .wait();
  for (std::size_t g = 0; g < kGoals; ++g)
    DatabaseService::insertSavingsGoal(SavingsGoal({.id = "goal-" + std::to_string(g),
                                                    .name = "Goal " + std::to_string(g),
                                                    .targetAmount = 1000.0 * (g + 1),
                                                    .currentAmount = 330.0 * g,
                                                    .targetDate = Clock::now() + std::chrono::days(40 * g),
                                                    .currency = "EUR"}))
        .wait();
  return categories.size();
}

// Whether the tab shows one card per budget with the live figures.
bool budgetsShown(BudgetingScreen& page, std::size_t budgets) {
  BudgetsTab* tab = page.budgets();
  return tab && tab->cards().size() == budgets && !tab->loadingHistory() &&
         !WidgetFinder::labelText(*tab->cards().back(), "budget_amount").empty() &&
         tab->cards().back()->get_allocated_width() > 1;
}

bool goalsShown(BudgetingScreen& page) {
  GoalsTab* tab = page.goals();
  return tab && tab->cards().size() == kGoals && tab->cards().back()->get_allocated_width() > 1;
}

// The floor of the tab: 15 budget cards made, shown and painted in a window
// of their own, with no store behind them.
void timeCardsAlone() {
  Gtk::Window window;
  window.set_default_size(1280, 1000);
  Gtk::Box holder(Gtk::ORIENTATION_VERTICAL);
  window.add(holder);
  window.show_all();
  waitForPaintedFrame(window);
  std::vector<BudgetCard*> made;
  const Budget budget({.id = "b", .category = "Groceries", .monthlyLimit = 400});
  const auto figures = BudgetCardFigures::of(budget, {{"Groceries", 120.0}}, 1, "€");
  const auto timings = timeRuns(
      [&] {
        for (int i = 0; i < 15; ++i) {
          auto* card = Gtk::manage(new BudgetCard(
              budget, [](const Budget&) {}, [](const Budget&) {}));
          card->show(budget, figures);
          holder.pack_start(*card, Gtk::PACK_SHRINK);
          made.push_back(card);
        }
        waitForPaintedFrame(window);
      },
      [&] {
        for (BudgetCard* card : made) {
          holder.remove(*card);
          delete card;  // gtkmm keeps a removed managed widget alive
        }
        made.clear();
        runPending();
        waitForPaintedFrame(window);
        settleFrameClock();
      });
  printTimings("15 budget cards alone, made until painted (a floor)", timings, 100);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!bench::startGtkBench("budgets_goals_bench")) return 1;
  ThemeHost::instance().apply(AppTheme::lightTheme());
  timeCardsAlone();
  bench::storeReportBenchmarkData();
  const std::size_t budgets = storeBudgetsAndGoals();

  BudgetingBenchWorld world;
  const auto dropPage = [&] { world.dropPage(); };
  const auto runUntil = [&](const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
  };
  const auto selectTab = [&](int tab) { budgetingTabProvider.notifierIn(world.container()).setState(tab); };
  // A page on its overview with the budgets, goals and spending loaded.
  const auto warmPage = [&] {
    world.freshScope();
    world.showPage();
    auto& container = world.container();
    runUntil([&] {
      return container.read(budgetsProvider).hasValue() && container.read(savingsGoalsProvider).hasValue() &&
             container.read(spendingByCategoryProvider).hasValue() &&
             container.read(monthlyCashFlowProvider).hasValue();
    });
    // Whatever the first values started in the background ends before a run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(2000);
    }
    waitForPaintedFrame(world.window());
    settleFrameClock();
  };
  // The page built anew, back on its overview.
  const auto freshWarmPage = [&] {
    dropPage();
    warmPage();
  };
  const auto drawn = [&] {
    waitForPaintedFrame(world.window());
    drawWhole(world.page());
  };

  std::printf("budgets and goals tabs, %d transactions, %zu budgets, %zu goals, median of %d runs\n",
              kBenchmarkTransactions, budgets, kGoals, kScreenRuns);
  warmPage();
  printTimings("Budgets pill to every card drawn",
               timeRuns(
                   [&] {
                     selectTab(1);
                     runUntil([&] { return budgetsShown(world.page(), budgets); });
                     drawn();
                   },
                   freshWarmPage),
               100);

  dropPage();
  printTimings("Budgets tab in a fresh scope to every card drawn",
               timeRuns(
                   [&] {
                     world.freshScope();
                     selectTab(1);
                     world.showPage();
                     runUntil([&] { return budgetsShown(world.page(), budgets); });
                     drawn();
                   },
                   dropPage),
               100);

  const auto onBudgets = [&] {
    freshWarmPage();
    selectTab(1);
    runUntil([&] { return budgetsShown(world.page(), budgets); });
    waitForPaintedFrame(world.window());
    settleFrameClock();
  };
  onBudgets();
  printTimings(
      "\"overall\" chosen to the cards redrawn with its averages",
      timeRuns(
          [&] {
            world.page().budgets()->chooseHistory(std::string("overall"));
            runUntil([&] {
              return budgetsShown(world.page(), budgets) &&
                     WidgetFinder::labelText(*world.page().budgets()->cards()[0], "budget_amount").rfind("Avg ", 0) ==
                         0;
            });
            drawn();
          },
          onBudgets),
      150);

  freshWarmPage();
  printTimings("Goals pill to every card drawn",
               timeRuns(
                   [&] {
                     selectTab(3);
                     runUntil([&] { return goalsShown(world.page()); });
                     drawn();
                   },
                   freshWarmPage),
               100);
  dropPage();
  printLoad();
  DatabaseService::close();
  return 0;
}
