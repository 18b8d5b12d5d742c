/*
 * Presses each control of the home dashboard and the welcome page through the X server, one
 * parameterised test per table row. A row says how to prepare the page, how to find the control
 * and how to tell that the press worked. Most rows come from byPointerAndKeys; one is keyboard
 * only, for the Down key. Preparation seeds enough data that every card, chart and tile shows,
 * then waits until the charts are laid out and every history button is offered, so nothing moves
 * under the press. A separate test checks Tab and Shift+Tab order against the expected reading
 * order at two window sizes.
 */
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "app/providers/providers.h"
#include "app/screens/home/accounts_carousel.h"
#include "app/screens/home/budget_progress_preview.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/home/savings_goals_preview.h"
#include "app/shell/page_index.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "app/widgets/charts/net_worth_filter_menu.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/app/screens/controls/filter_menu_pick.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

class HomeControlsTest : public HomeTest, public ::testing::WithParamInterface<ControlRow<HomeControlsTest>> {
 public:
  // Nothing is seeded, so home shows the welcome page whose Add Account button the first row
  // presses.
  void showWelcome() { home_ = &showHome(); }
  // An account with this month's spending and income, a card's debt, a
  // budget and a goal: every card, chart and row of the dashboard shows.
  void showDashboard(int width = ScreenWorld::kDefaultWidth, int height = ScreenWorld::kDefaultHeight) {
    // The data: one account; a card with 500 of debt; a Groceries budget of 400 with 120 spent;
    // 900 of salary income; a goal of 250 out of 1000. The spending and the income make the two
    // transaction tiles waited for below.
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedAccount(
        Account({.id = "d", .name = "Card", .type = "line_of_credit", .balance = -500, .currency = "EUR", .assetClass = "debt"}));
    seedBudget("b1", "Groceries", 400);
    seedSpending("s1", "Groceries", 120);
    world_.seedTransactions({ScreenWorld::transaction("i1", "a", 900, true, "Salary")});
    seedGoal("g1", "Trip", 250, 1000);
    home_ = &showHome(width, height);
    ASSERT_TRUE(pumpUntil([&] {
      return chartsLaidOut() &&
             WidgetFinder::findAllByName(*home_, "transaction_tile").size() == 2 &&
             WidgetFinder::findByName(*home_, "budget_row") && WidgetFinder::findByName(*home_, "goal_name") &&
             WidgetFinder::findByName(*home_, "account_card") && historyButtonsOffered();
    })) << "the dashboard shows every section";
  }

  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(*home_, name); }
  HomeScreen& home() { return *home_; }
  int page() { return pageIndex(); }
  ProviderContainer& container() { return world_.container(); }
  ModalHost& modalHost() { return world_.modalHost(); }
  Gtk::Window& window() { return world_.window(); }
  // Walks the dashboard at that window size with Tab and Shift+Tab.
  void walkDashboard(int width, int height);

  // The history button of a chart of the dashboard and its pop-up menu.
  ChartHistoryButton& historyOf(Gtk::Widget& chart) {
    // A dynamic_cast to a reference throws when the named widget is not a ChartHistoryButton.
    return dynamic_cast<ChartHistoryButton&>(WidgetFinder::requireByName(chart, "history_button"));
  }
  static Gtk::Button& pressable(ChartHistoryButton& history) {
    // The button's first child is the widget that is actually pressed and focused.
    return dynamic_cast<Gtk::Button&>(*history.get_children().front());
  }

  // The menu opened by the press: an entry is spoken, a period is picked as
  // the control was pressed, and the chart's key follows; the menu is kept
  // in both themes.
  bool historyMenuWorks(ChartHistoryButton& history, const std::string& shot) {
    // Failures return false rather than asserting, so the row's done check reports them.
    Gtk::Menu& menu = history.menu();
    if (!pumpUntil([&] { return menu.get_mapped(); })) return false;
    auto& period = WidgetFinder::requireByName(menu, "history_entry_last_6m");
    EXPECT_TRUE(isUnderApplicationAccessible(period)) << "the menu's entries are in the accessibility tree";
    // The entry is picked the same way the row pressed the control, by pointer or by keyboard.
    EXPECT_TRUE(pickMenuItem(window(), period, GetParam().by));
    if (!pumpUntil([&] { return history.historyKey() == std::optional<std::string>("last_6m"); })) return false;
    // The menu is photographed only in the pointer run, so each chart's menu is shot once.
    if (GetParam().by == PressBy::pointer)
      shootPopupInBothThemes(window(), menu, [&] { clickCentre(pressable(history)); }, "home_" + shot + "_history_menu");
    return true;
  }

 protected:
  // A height above 1 counts as laid out; a visible widget not yet sized does not.
  static bool laidOut(Gtk::Widget& widget) { return widget.get_visible() && widget.get_allocated_height() > 1; }
  // The charts join after the page's first frame and their donuts show once
  // their figures come: what lies below stays put only once those are laid
  // out too.
  bool chartsLaidOut() {
    return home_->charts() && laidOut(home_->charts()->incomeDonut()) && laidOut(home_->charts()->spendingDonut()) &&
           home_->charts()->trend();
  }
  bool historyButtonsOffered() {
    const auto buttons = WidgetFinder::findAllByName(*home_, "history_button");
    // The dashboard has five history buttons, one on the composition chart and one on each of four
    // donuts; fewer means not all have joined yet.
    if (buttons.size() < 5) return false;
    for (auto* button : buttons)
      if (!dynamic_cast<ChartHistoryButton&>(*button).offered()) return false;
    return true;
  }

  // Null until showWelcome, showDashboard or walkDashboard shows a page; named and home
  // dereference it without a check.
  HomeScreen* home_ = nullptr;
};

// Named, not anonymous: the unity build puts the screens' tables in one unit.
namespace home_controls {

using Row = ControlRow<HomeControlsTest>;

// A plain function, so rows can take it as their prepare pointer.
void dashboard(HomeControlsTest& test) { test.showDashboard(); }

// For controls whose whole effect is switching the shell to another page index.
std::vector<Row> pageRow(const std::string& control, void (*prepare)(HomeControlsTest&), const std::string& name,
                         int page, const std::string& effect) {
  return byPointerAndKeys(Row{.control = control,
                              .prepare = prepare,
                              .find = [name](HomeControlsTest& t) -> Gtk::Widget& { return t.named(name); },
                              .effect = effect,
                              .done = [page](HomeControlsTest& t) { return pumpUntil([&] { return t.page() == page; }); }});
}

// The chart is fetched through a function each time, so it is looked up on the page that prepare
// has just shown.
std::vector<Row> historyRow(const std::string& control, const std::string& shot,
                            Gtk::Widget& (*chart)(HomeControlsTest&)) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = dashboard,
      .find = [chart](HomeControlsTest& t) -> Gtk::Widget& { return t.pressable(t.historyOf(chart(t))); },
      .effect = "opens the history menu; \"Last 6 Months\" switches the chart to that period",
      .done = [chart, shot](HomeControlsTest& t) { return t.historyMenuWorks(t.historyOf(chart(t)), shot); }});
}

// The dashboard wait has already checked that the trend chart exists.
NetWorthChart& trendOf(HomeControlsTest& t) { return *t.home().charts()->trend(); }

// joined flattens the row lists into one table for the parameterised suite.
const std::vector<Row> kHomeControls = joined<HomeControlsTest>({
    pageRow("Add Account", [](HomeControlsTest& t) { t.showWelcome(); }, "add_account_button",
            page_index::kNetWorth, "the welcome page's button opens the net-worth page"),
    pageRow("Budgeting shortcut", dashboard, "shortcut_budgeting", page_index::kBudgeting, "opens budgeting"),
    pageRow("Net Worth shortcut", dashboard, "shortcut_net_worth", page_index::kNetWorth, "opens net worth"),
    byPointerAndKeys(Row{
        .control = "Budget Progress card",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().budgets()->card().glow(); },
        .effect = "opens budgeting",
        .done = [](HomeControlsTest& t) { return pumpUntil([&] { return t.page() == page_index::kBudgeting; }); }}),
    byPointerAndKeys(Row{
        .control = "Savings Goals card",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().goals()->card().glow(); },
        .effect = "opens budgeting on its Goals tab",
        .done =
            [](HomeControlsTest& t) {
              return pumpUntil([&] {
                return t.page() == page_index::kBudgeting &&
                       t.container().read(budgetingTabProvider) == SavingsGoalsPreview::kGoalsTab;
              });
            }}),
    byPointerAndKeys(Row{
        .control = "Account card",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return t.named("account_card"); },
        .effect = "selects the account and opens its page",
        .done =
            [](HomeControlsTest& t) {
              return pumpUntil([&] {
                return t.page() == page_index::kAccountDetail &&
                       t.container().read(selectedAccountIdProvider) == std::optional<std::string>("a");
              });
            }}),
    pageRow("See all", dashboard, "see_all_button", page_index::kBudgeting, "opens budgeting"),
    byPointerAndKeys(Row{
        .control = "Recent transaction",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return t.named("transaction_tile"); },
        .effect = "opens the edit sheet of that transaction",
        .done =
            [](HomeControlsTest& t) {
              return pumpUntil([&] {
                return t.modalHost().depth() == 1 && t.modalHost().topContent() &&
                       WidgetFinder::findByName(*t.modalHost().topContent(), "edit_transaction");
              });
            }}),
    {Row{.control = "Recent transactions Down",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Down,
         .prepare = dashboard,
         .find = [](HomeControlsTest& t) -> Gtk::Widget& {
           // The first tile gets the press of Down; focus must land on the second.
           return *WidgetFinder::findAllByName(t.home(), "transaction_tile").front();
         },
         .effect = "moves the focus to the next transaction",
         .done =
             [](HomeControlsTest& t) {
               Gtk::Widget* second = WidgetFinder::findAllByName(t.home(), "transaction_tile").at(1);
               return pumpUntil([&] { return second->has_focus(); });
             }}},
    byPointerAndKeys(Row{
        .control = "Trend range chip 6M",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return WidgetFinder::requireByName(trendOf(t), "range_chip_6M"); },
        .effect = "shows the last six months",
        .done = [](HomeControlsTest& t) { return pumpUntil([&] { return trendOf(t).range() == "6M"; }); }}),
    byPointerAndKeys(Row{
        .control = "Trend filter",
        .prepare = dashboard,
        .find = [](HomeControlsTest& t) -> Gtk::Widget& { return trendOf(t).filterMenu(); },
        .effect = "opens the filter's pop-up; its second entry becomes the chosen filter",
        .done =
            [](HomeControlsTest& t) {
              return filterPicksItsSecondChoice(t.window(), trendOf(t).filterMenu(), t.GetParam().by,
                                                "home_trend_filter_popover");
            }}),
    byPointerAndKeys(Row{
        .control = "Select Month",
        .prepare =
            [](HomeControlsTest& t) {
              t.showDashboard();
              ChartHistoryButton& history = t.historyOf(t.named("piggy_bank_chart"));
              // The month picker is reached by pointer through the composition chart's history
              // menu, before the row's own press.
              ASSERT_TRUE(openUntilOnScreen(history.menu(), [&] { clickCentre(t.pressable(history)); }));
              ASSERT_TRUE(pickMenuItem(t.window(), WidgetFinder::requireByName(history.menu(), "history_entry_select_date"),
                                       PressBy::pointer));
              ASSERT_TRUE(pumpUntil([&] {
                auto* top = t.modalHost().topContent();
                auto* march = top ? WidgetFinder::findByName(*top, "month_picker_month_3") : nullptr;
                return march && march->get_mapped();
              }));
            },
        .find = [](HomeControlsTest& t) -> Gtk::Widget& {
          // Month 3 is March in the picker's naming; the press on it is the one under test.
          return WidgetFinder::requireByName(*t.modalHost().topContent(), "month_picker_month_3");
        },
        .effect = "the month picker hands March of this year to the chart",
        .done =
            [](HomeControlsTest& t) {
              ChartHistoryButton& history = t.historyOf(t.named("piggy_bank_chart"));
              return pumpUntil([&] {
                // The picker must close, and the chart's key becomes the year and month picked.
                return t.modalHost().depth() == 0 && history.historyKey() == std::optional<std::string>("2026-03");
              });
            }}),
    historyRow("Composition history", "composition",
               [](HomeControlsTest& t) -> Gtk::Widget& { return t.named("piggy_bank_chart"); }),
    historyRow("Income donut history", "income",
               [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().charts()->incomeDonut(); }),
    historyRow("Spending donut history", "spending",
               [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().charts()->spendingDonut(); }),
    historyRow("Asset allocation history", "asset_allocation",
               [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().charts()->assetDonut(); }),
    historyRow("Debt allocation history", "debt_allocation",
               [](HomeControlsTest& t) -> Gtk::Widget& { return t.home().charts()->debtDonut(); }),
});

}  // namespace home_controls

// Every control of the dashboard and the welcome page, pressed through the
// X server by pointer and by keyboard.
TEST_P(HomeControlsTest, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// controlRowName gives each instance a readable name built from its row.
INSTANTIATE_TEST_SUITE_P(Home, HomeControlsTest, ::testing::ValuesIn(home_controls::kHomeControls),
                         controlRowName<HomeControlsTest>);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Tab walks the dashboard's controls in reading order, and Shift+Tab back,
// narrow and at the program's default window size (charts in halves).
TEST_F(HomeControlsTest, TabWalksTheDashboardInReadingOrder) {
  // The default size and a wider 1280 by 720, where the charts sit in halves.
  for (const auto& [width, height] : {std::pair{ScreenWorld::kDefaultWidth, ScreenWorld::kDefaultHeight},
                                      std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(width) + " wide");
    // Everything is closed before the second size so the page is built again at that size.
    if (home_) closeAll();
    walkDashboard(width, height);
  }
}

void HomeControlsTest::walkDashboard(int width, int height) {
  // The first pass seeds and shows the dashboard. Later passes find the data already seeded and
  // only show the page again at the new size, waiting for the same layout.
  if (!home_) showDashboard(width, height);
  else {
    home_ = &showHome(width, height);
    ASSERT_TRUE(pumpUntil([&] {
      return chartsLaidOut() &&
             WidgetFinder::findAllByName(*home_, "transaction_tile").size() == 2 && historyButtonsOffered();
    }));
  }
  ChartsSection& charts = *home().charts();
  NetWorthChart& trend = *charts.trend();
  // The expected focus order: composition history, both shortcuts, the budget and goal cards, the
  // account cards, the trend filter and its range chips, the four donut history buttons, See all,
  // then the transaction tiles.
  std::vector<Gtk::Widget*> order = {&pressable(historyOf(named("piggy_bank_chart"))), &named("shortcut_budgeting"),
                                     &named("shortcut_net_worth"), &home().budgets()->card().glow(),
                                     &home().goals()->card().glow()};
  for (Gtk::Widget* card : WidgetFinder::findAllByName(home(), "account_card")) order.push_back(card);
  order.push_back(&trend.filterMenu());
  // The chips follow the order of NetWorthChart::kRanges.
  for (const char* range : NetWorthChart::kRanges)
    order.push_back(&WidgetFinder::requireByName(trend, std::string("range_chip_") + range));
  for (Gtk::Widget* chart : std::initializer_list<Gtk::Widget*>{&charts.incomeDonut(), &charts.spendingDonut(),
                                                                &charts.assetDonut(), &charts.debtDonut()})
    order.push_back(&pressable(historyOf(*chart)));
  order.push_back(&named("see_all_button"));
  for (Gtk::Widget* tile : WidgetFinder::findAllByName(home(), "transaction_tile")) order.push_back(tile);
  // Focus must visit the list in order with Tab and back with Shift+Tab.
  EXPECT_TRUE(tabWalksPageInOrder(window(), order));
  // The same list must also stand in reading order on screen, so focus and layout agree.
  EXPECT_TRUE(standInReadingOrder(window(), order));
}

}  // namespace vandrelle::testkit
