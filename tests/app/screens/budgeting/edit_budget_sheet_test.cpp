/*
 * Tests the edit-budget sheet as opened from a card on the Budgets tab of a page over the store.
 * openTab stores the budgets first and waits until a card exists for each one. edit taps a card's
 * face and returns the sheet's panel. The checks then read the store back through budgets() after
 * saving, cancelling or deleting.
 */
#include "app/screens/budgeting/edit_budget_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/budgets_tab.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The Budgets tab of a page over the store, with these budgets stored.
class EditBudgetSheetTest : public BudgetingTest {
 protected:
  BudgetsTab& openTab(const std::vector<Budget>& stored) {
    for (const auto& budget : stored) pumpWait(DatabaseService::insertBudget(budget));
    auto& page = showPage();
    selectTab(page, 1);
    // Waits for one card per stored budget, so a test never taps a card that has not arrived.
    EXPECT_TRUE(pumpUntil([&] { return page.budgets() && page.budgets()->cards().size() == stored.size(); }));
    return *page.budgets();
  }

  EditBudgetPanel& edit(BudgetsTab& tab, std::size_t card) {
    EXPECT_TRUE(WidgetFinder::activate(tab.cards().at(card)->face().face()));
    return topPanel<EditBudgetPanel>("edit_budget");
  }

  LabeledTextField& limitField(EditBudgetPanel& panel) {
    return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "budget_limit"));
  }

  double storedLimit(const std::string& id) {
    for (const auto& budget : budgets())
      if (budget.id() == id) return budget.monthlyLimit();
    // A missing id records a failure and returns -1, which no check expects.
    ADD_FAILURE() << "no budget " << id;
    return -1;
  }
};

// A fractional limit plus a rollover and an envelope flag, so a save can be checked both for
// rounding and for leaving the other fields alone.
const Budget kGroceries({.id = "g", .category = "Groceries", .monthlyLimit = 99.5, .rolloverAmount = 12,
                         .isEnvelopeBudget = true});

TEST_F(EditBudgetSheetTest, OffersTheRoundedLimitFocusedAndSavesItUnchanged) {
  // GBP as base currency makes the sheet's prefix and the card's figures use £.
  baseCurrencyProvider.notifierIn(world_.container()).set("GBP");
  auto& tab = openTab({kGroceries});
  auto& panel = edit(tab, 0);
  EXPECT_EQ("Edit Groceries Budget", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  EXPECT_EQ("Monthly Limit", WidgetFinder::labelText(panel, "budget_limit_label"));
  EXPECT_TRUE(WidgetFinder::requireLabelWithText(panel, "£ ").is_visible());
  // The limit of 99.5 is offered rounded to 100.
  EXPECT_EQ("100", limitField(panel).text());
  EXPECT_TRUE(limitField(panel).entry().is_focus());
  EXPECT_EQ("Save Changes", WidgetFinder::labelText(WidgetFinder::requireByName(panel, "save_budget")));

  ASSERT_TRUE(WidgetFinder::activate(panel, "save_budget"));
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = budgets();
  ASSERT_EQ(1u, stored.size());
  // Saving the offered text unchanged stores 100, not the original 99.5.
  EXPECT_EQ(100, stored[0].monthlyLimit());
  EXPECT_EQ("Groceries", stored[0].category());
  EXPECT_EQ(12, stored[0].rolloverAmount());
  EXPECT_TRUE(stored[0].isEnvelopeBudget());
  // The card picks up the new limit through the store's update, and invalidations() then confirms
  // none was counted.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(*tab.cards()[0], "budget_amount") == "£0 of £100"; }));
  EXPECT_EQ(0, invalidations());
}

TEST_F(EditBudgetSheetTest, ALimitNotAboveZeroSavesNothing) {
  auto& tab = openTab({kGroceries});
  auto& panel = edit(tab, 0);
  // Zero, text, empty and negative limits each leave the sheet open and the stored 99.5 untouched.
  for (const char* text : {"0", "abc", "", "-5"}) {
    limitField(panel).setText(text);
    ASSERT_TRUE(WidgetFinder::activate(panel, "save_budget"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(sheetOpen()) << text;
    EXPECT_EQ(99.5, storedLimit("g")) << text;
  }
  limitField(panel).setText("250");
  // Return in the field saves, just as the save button does.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(250, storedLimit("g"));
}

TEST_F(EditBudgetSheetTest, DeleteAsksFirstAndTheCardLeavesThroughTheStream) {
  auto& tab = openTab({kGroceries, Budget({.id = "t", .category = "Travel", .monthlyLimit = 300})});
  auto& remove = WidgetFinder::requireByName(*tab.cards()[1], "budget_delete");
  EXPECT_EQ("Delete Budget Travel", std::string(remove.get_accessible()->get_name()));
  EXPECT_EQ("Delete Budget", std::string(remove.get_tooltip_text()));

  // The first delete press only asks; cancelling must leave both budgets stored and shown.
  ASSERT_TRUE(WidgetFinder::activate(remove));
  ASSERT_TRUE(pumpPending());
  auto& dialog = *world_.modalHost().topContent();
  EXPECT_EQ("Delete Budget", WidgetFinder::labelText(dialog, "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete this budget?", WidgetFinder::labelText(dialog, "confirmation_message"));
  ASSERT_TRUE(WidgetFinder::activate(dialog, "confirmation_cancel"));
  ASSERT_TRUE(waitUntilClosed());
  // Any delete job issued by the cancelled dialog would finish before this awaited read, so the
  // counts below would see its effect.
  pumpWait(DatabaseService::getBudgets());
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(2u, budgets().size());
  EXPECT_EQ(2u, tab.cards().size());

  ASSERT_TRUE(WidgetFinder::activate(*tab.cards()[1], "budget_delete"));
  ASSERT_TRUE(pumpPending());
  ASSERT_TRUE(WidgetFinder::activate(*world_.modalHost().topContent(), "confirmation_delete"));
  // After confirming, the Travel card goes once the store reports the removal, leaving Groceries.
  ASSERT_TRUE(pumpUntil([&] { return tab.cards().size() == 1; }));
  EXPECT_EQ("g", tab.cards()[0]->budget().id());
  EXPECT_EQ(1u, budgets().size());
  EXPECT_EQ(0, invalidations());
}

}  // namespace
}  // namespace vandrelle::testkit
