/*
 * Drives the Goals tab: cards built from a goal list with their labels, progress ring and spoken
 * names, the loading, error and empty states, deleting a goal, and the Add Funds dialog. showTab
 * builds a bare tab that the test feeds directly through show(). openTab instead stores the goals,
 * shows the whole budgeting page and switches to its Goals tab, so changes travel through the
 * database and providers. The clock is pinned in the fixture so that every days line is fixed.
 */
#include "app/screens/budgeting/goals_tab.h"

#include <stdexcept>

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/progress_ring.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::hours;

// Same instant as the figures test, so the card text matches that table case for case.
const LocalDateTime kAfternoon = localDateTime(2026, 12, 14, 14, 0);

// The id doubles as the name suffix, so goal "a" is named "Goal a". The stored currency is EUR
// even where the base currency differs.
SavingsGoal tabGoalOf(const std::string& id, double target, double saved, std::optional<LocalDateTime> date = {}) {
  return SavingsGoal({.id = id, .name = "Goal " + id, .targetAmount = target, .currentAmount = saved,
                      .targetDate = date, .currency = "EUR", .colorValue = 0xFF1E88E5});
}

AsyncValue<std::vector<SavingsGoal>> goalList(std::vector<SavingsGoal> goals) {
  return AsyncValue<std::vector<SavingsGoal>>::data(std::move(goals));
}

// The clock is set in the constructor, before any tab exists, so every card computes its days from
// kAfternoon.
class GoalsTabTest : public BudgetingTest {
 protected:
  GoalsTabTest() { Clock::setNowForTesting(kAfternoon); }

  GoalsTab& showTab() {
    // Gtk::manage hands the tab to the container it is shown in, so the test keeps only a
    // reference.
    auto* tab = Gtk::manage(new GoalsTab(world_.context()));
    world_.show(*tab);
    return *tab;
  }

  // The page's Goals tab over these stored goals.
  GoalsTab& openTab(const std::vector<SavingsGoal>& stored) {
    // Goals go into the store before the page is built, so the tab's first load already contains
    // them.
    for (const auto& goal : stored) pumpWait(DatabaseService::insertSavingsGoal(goal));
    auto& page = showPage();
    // Index 3 is the Goals tab on the page.
    selectTab(page, 3);
    // The goal list arrives asynchronously, so this waits until the card count matches what was
    // stored.
    EXPECT_TRUE(pumpUntil([&] { return page.goals() && page.goals()->cards().size() == stored.size(); }));
    return *page.goals();
  }

  static std::string text(GoalCard& card, const char* name) {
    auto* label = WidgetFinder::findByName(card, name);
    // A label that is missing or not showing reads as "(hidden)", so a row in the expected table
    // can state a hidden line in the same column as a shown one.
    return label && WidgetFinder::isShowing(*label) ? WidgetFinder::labelText(*label) : "(hidden)";
  }
};

TEST_F(GoalsTabTest, EachCardShowsDaysRingAmountsAndNeedPerMonth) {
  auto& tab = showTab();
  // The same goals as the figures table: three dated cases, one with no date, one saved past its
  // target and one with a fractional amount saved.
  tab.show(goalList({tabGoalOf("a", 5000, 1250, kAfternoon + hours(24 * 90 + 1)),
                     tabGoalOf("b", 5000, 1250, localDate(2026, 12, 15)), tabGoalOf("c", 5000, 1250, kAfternoon + hours(34)),
                     tabGoalOf("d", 5000, 1250), tabGoalOf("e", 5000, 6000), tabGoalOf("f", 5000, 1250.6)}));
  ASSERT_EQ(6u, tab.cards().size());
  const struct {
    const char* days;
    const char* percent;
    const char* saved;
    const char* remaining;
    const char* need;
  } expected[] = {{"90 days left", "25%", "€1,250", "€3,750", "€1250"},
                  {"Past due", "25%", "€1,250", "€3,750", "(hidden)"},
                  {"1 days left", "25%", "€1,250", "€3,750", "€112500"},
                  {"(hidden)", "25%", "€1,250", "€3,750", "(hidden)"},
                  {"(hidden)", "100%", "€6,000", "€0", "(hidden)"},
                  {"(hidden)", "25%", "€1,251", "€3,749", "(hidden)"}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    GoalCard& card = *tab.cards()[i];
    EXPECT_EQ(expected[i].days, text(card, "goal_days")) << i;
    auto& ring = dynamic_cast<ProgressRing&>(WidgetFinder::requireByName(card, "goal_ring"));
    EXPECT_EQ(expected[i].percent, ring.centreText()) << i;
    EXPECT_EQ(expected[i].saved, text(card, "goal_saved_value")) << i;
    EXPECT_EQ("€5,000", text(card, "goal_target_value")) << i;
    EXPECT_EQ(expected[i].remaining, text(card, "goal_remaining_value")) << i;
    EXPECT_EQ(expected[i].need, text(card, "goal_need_value")) << i;
  }
  // The goal saved past its target fills the ring exactly, at 1 and not 1.2, while its text reads
  // 100%.
  EXPECT_DOUBLE_EQ(1, dynamic_cast<ProgressRing&>(WidgetFinder::requireByName(*tab.cards()[4], "goal_ring")).progress());
  // The card's spoken name joins the visible figures in screen order, with commas between them.
  EXPECT_EQ("Goal a, 90 days left, 25%, Saved €1,250, Target €5,000, Remaining €3,750, Need/month €1250",
            std::string(tab.cards()[0]->face().face().get_accessible()->get_name()));
  struct Case {
    const char* name;
    const char* tooltip;
    const char* spoken;  // a bin among many names its goal
  };
  // Delete speaks the goal's name as well, so a screen reader can tell one card's delete button
  // from another's; Add Funds does not.
  for (const auto& c : {Case{"goal_add_funds", "Add Funds", "Add Funds"}, Case{"goal_delete", "Delete Goal", "Delete Goal Goal a"}}) {
    auto& button = WidgetFinder::requireByName(*tab.cards()[0], c.name);
    EXPECT_EQ(c.spoken, std::string(button.get_accessible()->get_name()));
    EXPECT_EQ(c.tooltip, std::string(button.get_tooltip_text()));
  }
}

TEST_F(GoalsTabTest, LoadingFailedAndEmptyGoalLists) {
  auto& tab = showTab();
  // Before any show() call the tab is loading and shows its spinner.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tab, "goals_spinner")));
  // The exception's message is shown after an "Error: " prefix.
  tab.show(AsyncValue<std::vector<SavingsGoal>>::failure(std::make_exception_ptr(std::runtime_error("no store"))));
  EXPECT_EQ("Error: no store", WidgetFinder::labelText(tab, "goals_error"));
  tab.show(goalList({}));
  auto& empty = WidgetFinder::requireByName(tab, "goals_empty");
  EXPECT_TRUE(WidgetFinder::isShowing(empty));
  EXPECT_EQ("No goals yet", WidgetFinder::labelText(empty, "empty_title"));
  EXPECT_EQ("Tap + to set your first savings goal", WidgetFinder::labelText(empty, "empty_hint"));
}

TEST_F(GoalsTabTest, DeleteGoalRemovesTheCardAtOnceAndKeepsItsConfiguration) {
  // A stored configuration for goal "a", which the test later checks is still there after the
  // delete.
  world_.setPreference(preference_keys::goalConfigKey("a"), R"({"linkedAccountId":"acc"})");
  auto& tab = openTab({tabGoalOf("a", 5000, 100), tabGoalOf("b", 800, 20)});
  // Delete acts at once: no confirmation sheet opens and the card disappears.
  ASSERT_TRUE(WidgetFinder::activate(*tab.cards()[0], "goal_delete"));
  ASSERT_TRUE(pumpUntil([&] { return tab.cards().size() == 1; }));
  EXPECT_FALSE(sheetOpen());  // nothing asked
  EXPECT_EQ("b", tab.cards()[0]->goal().id());
  ASSERT_EQ(1u, goals().size());
  EXPECT_TRUE(AppStorage::getString(preference_keys::goalConfigKey("a")).has_value());
  // The fixture's invalidation count stays at zero across the delete.
  EXPECT_EQ(0, invalidations());
}

TEST_F(GoalsTabTest, AddFundsAddsAnAmountAboveZeroEvenPastTheTarget) {
  // With USD as the base currency, the dialog and the cards show "$" even though the goal was
  // stored in EUR.
  baseCurrencyProvider.notifierIn(world_.container()).set("USD");
  auto& tab = openTab({tabGoalOf("a", 1300, 1250)});
  ASSERT_TRUE(WidgetFinder::activate(*tab.cards()[0], "goal_add_funds"));
  ASSERT_TRUE(pumpPending());
  auto& dialog = *world_.modalHost().topContent();
  EXPECT_EQ("Add Funds to Goal a", WidgetFinder::labelText(dialog, "add_funds_title"));
  EXPECT_EQ("Amount", WidgetFinder::labelText(dialog, "add_funds_amount_label"));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(dialog, "+$ "));
  ASSERT_TRUE(waitUntilOnScreen(dialog));
  auto& amount = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(dialog, "add_funds_amount"));
  // The amount field takes focus as soon as the dialog is on screen.
  EXPECT_TRUE(amount.entry().is_focus());
  // Zero, text, a negative amount and an empty field are each refused: the dialog stays open and
  // the stored amount is unchanged.
  for (const char* text : {"0", "abc", "-20", ""}) {
    amount.setText(text);
    ASSERT_TRUE(WidgetFinder::activate(dialog, "add_funds_add"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(sheetOpen()) << text;
    EXPECT_EQ(1250, goals()[0].currentAmount()) << text;
  }
  amount.setText("100");
  ASSERT_TRUE(WidgetFinder::activate(dialog, "add_funds_add"));
  ASSERT_TRUE(waitUntilClosed());
  // 1250 + 100 = 1350 goes past the 1300 target and is still accepted.
  EXPECT_EQ(1350, goals()[0].currentAmount());
  ASSERT_TRUE(pumpUntil([&] { return text(*tab.cards()[0], "goal_saved_value") == "$1,350"; }));
  // What remains is floored at $0 instead of showing -$50.
  EXPECT_EQ("$0", text(*tab.cards()[0], "goal_remaining_value"));

  ASSERT_TRUE(WidgetFinder::activate(*tab.cards()[0], "goal_add_funds"));
  ASSERT_TRUE(pumpPending());
  // Cancel closes the dialog without adding anything.
  ASSERT_TRUE(WidgetFinder::activate(*world_.modalHost().topContent(), "add_funds_cancel"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(1350, goals()[0].currentAmount());
  EXPECT_EQ(0, invalidations());
}

}  // namespace
}  // namespace vandrelle::testkit
