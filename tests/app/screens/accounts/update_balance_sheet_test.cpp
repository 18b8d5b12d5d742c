/*
 * Tests the update-balance sheet opened from a pension account page. The fixture seeds one account
 * with a three-decimal balance and a sync time, shows its page and presses the action that opens
 * the sheet. Each test then finds the panel and its balance field by name in the top route and
 * saves by button, by Enter or by keystrokes sent through the X server. It then reads the stored
 * account back to see what reached the database. Refused text and a failing write must both leave
 * the sheet open and the stored balance at 1500.456.
 */
#include <gdk/gdkkeysyms.h>

#include "app/screens/accounts/update_balance_sheet.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/accounts/account_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class UpdateBalanceSheetTest : public AccountPageTest {
 protected:
  void SetUp() override {
    // The three decimals let the first test see the field round 1500.456 to 1500.46. Later tests
    // compare the stored value with the exact 1500.456 to show that nothing was written.
    stored_ = Account({.id = "o", .name = "Old Pension", .type = "pension", .balance = 1500.456, .currency = "CHF",
                       .lastSynced = localDateTime(2026, 3, 4, 5, 6, 7)});
    world_.seedAccount(stored_);
    showPage(std::string("o"));
    ASSERT_TRUE(waitForAccount("o"));
    pressAction();
  }

  UpdateBalancePanel& panel() {
    // The panel is looked up anew on every call. The reference dynamic_cast throws std::bad_cast
    // if the named widget is of another type.
    return dynamic_cast<UpdateBalancePanel&>(WidgetFinder::requireByName(topRoute(), "update_balance_sheet"));
  }
  LabeledTextField& field() { return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel(), "balance")); }

  // The Account is built from empty Fields until SetUp assigns the seeded account.
  Account stored_{Account::Fields{}};
};

TEST_F(UpdateBalanceSheetTest, OpensWithTheBalanceUnderTheAccountsCodeAndItsTexts) {
  EXPECT_EQ("Update Balance for Old Pension", WidgetFinder::labelText(topRoute(), "sheet_title"));
  EXPECT_EQ("Enter the current total outstanding balance.", WidgetFinder::labelText(topRoute(), "sheet_subtitle"));
  EXPECT_EQ("1500.46", field().text());
  EXPECT_EQ("Current Balance", WidgetFinder::labelText(panel(), "balance_label"));
  // The currency shows as a label of its own: the code followed by a space.
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(panel(), "CHF "));
  EXPECT_EQ("Save Balance", WidgetFinder::labelText(panel(), "save_balance_button"));
  saveScreenshot(world_.window(), "update_balance_sheet_light.png");
}

TEST_F(UpdateBalanceSheetTest, SavingANegativeBalanceStoresItKeepsEveryOtherFieldAndCloses) {
  field().setText("-250");
  WidgetFinder::activate(panel(), "save_balance_button");
  ASSERT_TRUE(waitUntilNoRoute());
  const Account saved = storedAccount("o");
  // Only the balance may change: the sync time, type and currency must come back as seeded. The
  // page's card then shows the new value with the code and two decimals.
  EXPECT_EQ(-250, saved.balance());
  EXPECT_EQ(stored_.lastSynced(), saved.lastSynced());
  EXPECT_EQ("pension", saved.type());
  EXPECT_EQ("CHF", saved.currency());
  ASSERT_TRUE(waitForText("card_balance", "CHF-250.00"));
}

TEST_F(UpdateBalanceSheetTest, EnterInTheFieldSaves) {
  field().setText("99.5");
  field().entry().grab_focus();
  // Enter is sent to the window while the entry has focus, so this save comes from the field
  // itself and not from the button.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(99.5, storedAccount("o").balance());
}

TEST_F(UpdateBalanceSheetTest, TextThatIsNotANumberKeepsTheSheetOpenAndChangesNothing) {
  // "1,5" checks that a comma decimal is refused. "" checks that an empty field is refused rather
  // than read as zero.
  for (const char* typed : {"abc", "1,5", ""}) {
    field().setText(typed);
    WidgetFinder::activate(panel(), "save_balance_button");
    // Pending work runs first, so a sheet that would close late still fails routeOpen.
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(routeOpen()) << typed;
    EXPECT_EQ("Enter a number, such as -250.00", field().error()) << typed;
    EXPECT_EQ(1500.456, storedAccount("o").balance()) << typed;
  }
}

// Typed through the X server into the field the sheet focused: the text
// stays as typed, and Enter with text that is no number saves nothing and
// marks the field.
TEST_F(UpdateBalanceSheetTest, TypedTextStaysAsTypedAndEnterWithNoNumberSavesNothing) {
  Gtk::Window& window = world_.window();
  ASSERT_TRUE(waitUntilOnScreen(field().entry()));
  ASSERT_TRUE(pumpUntil([&] { return field().entry().is_focus(); }))
      << "the sheet focuses its field, not "
      << (window.get_focus() ? std::string(window.get_focus()->get_name()) : std::string("nothing"));
  // Ctrl+A selects the field's text, so each typed string replaces the last one. " 12a,5 " must
  // stay as typed, blanks and all, with no trimming.
  for (const std::string typed : {"12,50", " 12a,5 "}) {
    pressKeyThroughX(window, GDK_KEY_a, GDK_CONTROL_MASK);
    typeThroughX(window, typed);
    ASSERT_TRUE(pumpUntil([&] { return field().text() == typed; })) << "shows \"" << field().text() << "\"";
    pressKeyThroughX(window, GDK_KEY_Return);
    ASSERT_TRUE(pumpUntil([&] { return !field().error().empty(); })) << typed;
    EXPECT_TRUE(field().isRefused()) << "the field takes the invalid look";
    EXPECT_EQ("Enter a number, such as -250.00", field().error());
    EXPECT_TRUE(routeOpen()) << typed;
    EXPECT_EQ(1500.456, storedAccount("o").balance()) << typed;
  }
  pressKeyThroughX(window, GDK_KEY_a, GDK_CONTROL_MASK);
  typeThroughX(window, "12.50");
  // The mark must go away while typing, before Enter is pressed.
  ASSERT_TRUE(pumpUntil([&] { return field().error().empty(); })) << "typing clears the mark";
  pressKeyThroughX(window, GDK_KEY_Return);
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(12.5, storedAccount("o").balance());
}

TEST_F(UpdateBalanceSheetTest, AFailedWriteKeepsTheSheetOpenToTryAgain) {
  // A temporary trigger aborts every update of main.accounts, so the save fails inside the
  // database. saving() turning false marks that the attempt has ended.
  pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.execute("CREATE TEMP TRIGGER failing_write BEFORE UPDATE ON main.accounts"
                    " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  }));
  field().setText("10");
  WidgetFinder::activate(panel(), "save_balance_button");
  ASSERT_TRUE(pumpUntil([&] { return !panel().saving(); }));
  EXPECT_TRUE(routeOpen());
  EXPECT_EQ(1500.456, storedAccount("o").balance());
  // Once the trigger is dropped, a second press on the same open sheet with the same text must
  // save. This shows the failed attempt left the sheet able to retry.
  pumpWait(DatabaseService::database().run(
      [](SqlSession& session) { session.execute("DROP TRIGGER temp.failing_write"); }));
  WidgetFinder::activate(panel(), "save_balance_button");
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(10, storedAccount("o").balance());
}

}  // namespace
}  // namespace vandrelle::testkit
