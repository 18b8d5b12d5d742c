/*
 * Drives the new savings goal sheet through the budgeting test world. Each test seeds accounts,
 * opens the sheet with open(), fills fields with type() and choose(), and checks what reaches the
 * goal list and the stored configuration preference. create() presses Create Goal and waits for
 * the sheet to close, so it suits only input that should succeed. The tests that expect a
 * rejection or a failed write press the button themselves and pump the main loop instead. seeded_
 * carries over between open() calls in one test, so each later call waits for the whole account
 * list, not just its own accounts.
 */
#include "app/screens/budgeting/new_goal_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/app_storage.h"
#include "app/services/planning/goal_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::days;
using std::chrono::floor;


// Fixture for the new goal sheet. It counts seeded accounts so that repeated opens in one test
// wait on the right list length.
class NewGoalSheetTest : public BudgetingTest {
 protected:
  // Adds these accounts to the store and opens the sheet from the Goals tab
  // once the account list holds every account added so far.
  NewGoalPanel& open(const std::vector<Account>& accounts = {}, int width = ScreenWorld::kDefaultWidth,
                     int height = ScreenWorld::kDefaultHeight) {
    for (const auto& account : accounts) world_.seedAccount(account);
    // The store keeps accounts from earlier calls, so the expected size is the running total, not
    // this call's count.
    seeded_ += accounts.size();
    auto& page = showPage(width, height);
    selectTab(page, 3);
    // Waiting for the exact count means the sheet opens only once the account list reflects every
    // seeded account, not a loading or earlier list.
    EXPECT_TRUE(pumpUntil([&] {
      const auto& held = world_.container().read(accountsProvider);
      return held.hasValue() && held.value().size() == seeded_;
    }));
    EXPECT_TRUE(pressAdd(page));
    return topPanel<NewGoalPanel>("new_goal");
  }

  // Call this only for input that should succeed. An ASSERT failure returns from this helper
  // alone, and the calling test keeps running.
  void create(NewGoalPanel& panel) {
    ASSERT_TRUE(WidgetFinder::activate(panel, "create_goal"));
    ASSERT_TRUE(waitUntilClosed());
  }

  // Returns the raw configuration text stored under the goal's key. An empty optional means
  // nothing was written for that goal.
  std::optional<std::string> storedConfig(const std::string& goalId) {
    return AppStorage::getString(preference_keys::goalConfigKey(goalId));
  }

 private:
  // Starts at zero in each test, because gtest builds a new fixture for every test.
  std::size_t seeded_ = 0;
};

// With GBP as the base currency, the amount fields carry a "£ " prefix. The auto-save row stays
// hidden until a real account is linked, and it hides again when the link goes back to None.
TEST_F(NewGoalSheetTest, ShowsEveryFieldWithTheBaseCurrencySymbol) {
  baseCurrencyProvider.notifierIn(world_.container()).set("GBP");
  auto& panel = open({kChecking});
  auto& sheet = *world_.modalHost().topContent();
  EXPECT_EQ("New Savings Goal", WidgetFinder::labelText(sheet, "sheet_title"));
  EXPECT_EQ("Goal Name", WidgetFinder::labelText(panel, "goal_name_label"));
  auto& name = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "goal_name"));
  EXPECT_EQ("e.g. Emergency Fund", std::string(name.entry().get_placeholder_text()));
  EXPECT_EQ("Target Amount", WidgetFinder::labelText(panel, "goal_target_label"));
  EXPECT_EQ("Already Saved", WidgetFinder::labelText(panel, "goal_saved_label"));
  EXPECT_EQ("0", dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "goal_saved")).text());
  EXPECT_TRUE(WidgetFinder::requireLabelWithText(panel, "£ ").is_visible());
  EXPECT_EQ("Set Target Date (optional)",
            std::string(WidgetFinder::requireByName(panel, "goal_date_row").get_accessible()->get_name()));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(panel, "Auto-Save & Lock"));
  EXPECT_EQ("Link Account (Locks Funds)", WidgetFinder::labelText(panel, "goal_link_label"));
  EXPECT_EQ("Funds must be present in this account", WidgetFinder::labelText(panel, "goal_link_note"));
  // kChecking is listed as Everyday, and None comes before any account.
  EXPECT_EQ((std::vector<std::string>{"None", "Everyday"}), entries(panel, "goal_link"));
  auto& autoSaveRow = WidgetFinder::requireByName(panel, "goal_auto_save_row");
  EXPECT_FALSE(WidgetFinder::isShowing(autoSaveRow));
  choose(panel, "goal_link", "Everyday");
  // The row's visibility changes only after a main-loop pass, so the test pumps before checking
  // it.
  ASSERT_TRUE(pumpPending());
  EXPECT_TRUE(WidgetFinder::isShowing(autoSaveRow));
  EXPECT_EQ("Auto-Save Amount", WidgetFinder::labelText(panel, "goal_auto_save_label"));
  EXPECT_EQ("Frequency", WidgetFinder::labelText(panel, "goal_frequency_label"));
  EXPECT_EQ((std::vector<std::string>{"None", "Daily", "Weekly", "Monthly"}), entries(panel, "goal_frequency"));
  choose(panel, "goal_link", "None");
  ASSERT_TRUE(pumpPending());
  EXPECT_FALSE(WidgetFinder::isShowing(autoSaveRow));
}

// Types are matched without regard to case, so "Liability" is still left out, while the unknown
// type broker is offered. Here the remaining accounts follow name order, not seeding order.
TEST_F(NewGoalSheetTest, OffersNoAssetLiabilityOrInvestmentAccount) {
  auto& panel = open({kChecking, Account({.id = "h", .name = "House", .type = "asset", .currency = "EUR"}),
                      Account({.id = "l", .name = "Loan", .type = "Liability", .currency = "EUR"}),
                      Account({.id = "i", .name = "Funds", .type = "investment", .currency = "EUR"}),
                      Account({.id = "x", .name = "Brokerage", .type = "broker", .currency = "EUR"})});
  EXPECT_EQ((std::vector<std::string>{"None", "Brokerage", "Everyday"}), entries(panel, "goal_link"));
}

TEST_F(NewGoalSheetTest, StoresTheGoalWithItsColourIconAndBaseCurrency) {
  baseCurrencyProvider.notifierIn(world_.container()).set("USD");
  // typedName is what the user enters and name is the trimmed value that gets stored. saved is the
  // Already Saved text, and text that is not a number is stored as a current amount of zero. Each
  // colour is the expected value for that name.
  const struct {
    const char* name;
    const char* typedName;
    const char* saved;
    std::int64_t colour;
    double current;
  } cases[] = {{"Car", "Car", "0", 0xFF8B5A2B, 0},
               {"Emergency Fund", "  Emergency Fund ", "120.5", 0xFF7B1FA2, 120.5},
               {"House", "House", "abc", 0xFF4A7C59, 0}};
  // Each pass opens a new sheet in the same world, so goals from earlier passes stay stored. The
  // goal is therefore looked up by id rather than by position.
  for (const auto& c : cases) {
    auto& panel = open();
    type(panel, "goal_name", c.typedName);
    type(panel, "goal_target", "5000");
    type(panel, "goal_saved", c.saved);
    // The id is read while the sheet is still up, before create() closes it.
    const std::string id = panel.goalId();
    create(panel);
    std::optional<SavingsGoal> stored;
    for (const auto& goal : goals())
      if (goal.id() == id) stored = goal;
    ASSERT_TRUE(stored) << c.name;
    EXPECT_EQ(c.name, stored->name());
    EXPECT_EQ(5000, stored->targetAmount()) << c.name;
    EXPECT_EQ(c.current, stored->currentAmount()) << c.name;
    EXPECT_EQ(c.colour, stored->colorValue()) << c.name;
    // Every case expects the same icon code point, whatever the name.
    EXPECT_EQ(58713, stored->iconCodePoint()) << c.name;
    EXPECT_EQ("USD", stored->currency()) << c.name;
    EXPECT_FALSE(stored->targetDate()) << c.name;
    // No account is linked, so no configuration key may exist for the goal.
    EXPECT_FALSE(storedConfig(id)) << c.name;
  }
  // Three successful creations should give three invalidations, and they may arrive after the
  // sheet closes.
  ASSERT_TRUE(pumpUntil([&] { return invalidations() == 3; }));
}

TEST_F(NewGoalSheetTest, ABlankNameOrATargetNotAboveZeroCreatesNothing) {
  auto& panel = open();
  // Names that trim to empty are rejected, as are targets that are not a number or are not above
  // zero. The same sheet stays open for every pair.
  for (const auto& [name, target] : std::vector<std::pair<std::string, std::string>>{
           {"   ", "5000"}, {"", "5000"}, {"Car", "abc"}, {"Car", "0"}, {"Car", "-10"}}) {
    type(panel, "goal_name", name);
    type(panel, "goal_target", target);
    ASSERT_TRUE(WidgetFinder::activate(panel, "create_goal"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(goals().empty()) << name << "/" << target;
    EXPECT_TRUE(sheetOpen()) << name << "/" << target;
  }
  // Rejected attempts must not invalidate anything.
  EXPECT_EQ(0, invalidations());
}

TEST_F(NewGoalSheetTest, ALinkedAccountStoresItsConfigurationOnlyWhileLinked) {
  // Case one links Everyday (account id a) with a blank amount and no frequency, so both are
  // stored as null. Case two stores 25 as 25.0 with the frequency in lowercase. Case three links
  // Rainy day, fills the auto-save fields, then goes back to None, so no key is written at all.
  // Every stored config carries a lastAutoSaveDate.
  const struct {
    std::vector<const char*> links;  // chosen in this order
    const char* autoSave;
    const char* frequency;
    const char* config;  // none: no key
  } cases[] = {
      {{"Everyday"}, "", nullptr,
       R"({"linkedAccountId":"a","autoSaveAmount":null,"autoSaveFrequency":null,"lastAutoSaveDate":"2026-12-14T12:00:00.000"})"},
      {{"Everyday"}, "25", "Weekly",
       R"({"linkedAccountId":"a","autoSaveAmount":25.0,"autoSaveFrequency":"weekly","lastAutoSaveDate":"2026-12-14T12:00:00.000"})"},
      {{"Rainy day", "None"}, "25", "Monthly", nullptr},
  };
  // std::exchange hands both accounts to the first open() and empties toSeed, so later passes seed
  // nothing and reuse the same two accounts.
  std::vector<Account> toSeed = {kChecking, kSavings};
  for (const auto& c : cases) {
    auto& panel = open(std::exchange(toSeed, {}));
    type(panel, "goal_name", "Holiday");
    type(panel, "goal_target", "900");
    for (const char* link : c.links) {
      choose(panel, "goal_link", link);
      // Auto-save fields are filled only after a real account is chosen, because their row is
      // hidden while None is selected.
      if (std::string(link) != "None") {
        type(panel, "goal_auto_save", c.autoSave);
        if (c.frequency) choose(panel, "goal_frequency", c.frequency);
      }
    }
    const std::string id = panel.goalId();
    create(panel);
    const auto config = storedConfig(id);
    if (c.config) {
      EXPECT_EQ(c.config, config.value_or("(none)"));
    } else {
      EXPECT_FALSE(config) << *config;
    }
  }
}

// With an account linked the sheet grows taller than the program's default
// window: Tab still reaches "Create Goal" and scrolls it into the window.
TEST_F(NewGoalSheetTest, TabReachesCreateWithinTheDefaultWindowWithAnAccountLinked) {
  auto& panel = open({kChecking}, 1280, 720);
  choose(panel, "goal_link", "Everyday");
  auto& create = WidgetFinder::requireByName(panel, "create_goal");
  // This checks the premise: if the button already fit in the window, the scroll check below would
  // prove nothing.
  ASSERT_FALSE(liesWithinWindow(create)) << "the sheet is taller than the window";
  // Sixty presses is the upper bound allowed for focus to reach the button.
  ASSERT_TRUE(tabUntilFocused(world_.window(), create, 60)) << "Tab reaches Create Goal";
  EXPECT_TRUE(pumpUntil([&] { return liesWithinWindow(create); })) << "Create Goal is scrolled into the window";
}

// Opening the picker twice shows that it starts a year ahead each time, not on the day picked
// before. The chosen day then appears in the row's label and accessible name, and it is stored as
// the goal's target date.
TEST_F(NewGoalSheetTest, ThePickerOpensAYearAheadEachTimeAndSetsTheTarget) {
  auto& panel = open();
  const LocalDateTime now = ScreenWorld::kNow;
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(WidgetFinder::activate(panel, "goal_date_row"));
    auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
    ASSERT_NE(nullptr, picker);
    // floor to days drops the time of day, so the expected day is the calendar day 365 days after
    // now.
    EXPECT_EQ(floor<days>(now + days(365)), picker->shownDay()) << time;
    picker->showDay(std::chrono::local_days(std::chrono::year(2027) / 3 / 5));
    ASSERT_TRUE(WidgetFinder::activate(*picker, "date_picker_ok"));
    // The panel's target date is set only after OK is handled, so the test waits for it.
    ASSERT_TRUE(pumpUntil([&] { return panel.targetDate().has_value(); }));
  }
  EXPECT_EQ("Target: Mar 5, 2027",
            std::string(WidgetFinder::requireByName(panel, "goal_date_row").get_accessible()->get_name()));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(panel, "Target: Mar 5, 2027"));
  type(panel, "goal_name", "Trip");
  type(panel, "goal_target", "800");
  create(panel);
  ASSERT_EQ(1u, goals().size());
  EXPECT_EQ(localDate(2027, 3, 5), goals()[0].targetDate().value_or(LocalDateTime{}));
}

// Days from today through now plus 3650 days are allowed. Yesterday and the day after the last
// allowed day both disable OK, and cancelling leaves the panel with no target date.
TEST_F(NewGoalSheetTest, ThePickerKeepsTheDayRangeOfTenYears) {
  auto& panel = open();
  ASSERT_TRUE(WidgetFinder::activate(panel, "goal_date_row"));
  auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ(NewGoalPanel::pickerLast(ScreenWorld::kNow), ScreenWorld::kNow + days(3650));
  picker->showDay(floor<days>(ScreenWorld::kNow) - days(1));  // yesterday: out of range
  EXPECT_FALSE(WidgetFinder::requireByName(*picker, "date_picker_ok").get_sensitive());
  picker->showDay(floor<days>(ScreenWorld::kNow + days(3651)));
  EXPECT_FALSE(WidgetFinder::requireByName(*picker, "date_picker_ok").get_sensitive());
  ASSERT_TRUE(WidgetFinder::activate(*picker, "date_picker_cancel"));
  ASSERT_TRUE(pumpPending());
  EXPECT_FALSE(panel.targetDate());
}

// Escape closes the sheet without storing the typed goal. Return in the target field then creates
// the goal just as Create Goal does.
TEST_F(NewGoalSheetTest, EnterCreatesAndEscapeDismissesWithoutAGoal) {
  auto& panel = open();
  type(panel, "goal_name", "Bike");
  type(panel, "goal_target", "700");
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_TRUE(pumpPending());
  EXPECT_TRUE(goals().empty());

  auto& again = open();
  type(again, "goal_name", "Bike");
  type(again, "goal_target", "700");
  auto& target = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(again, "goal_target"));
  // Focus is placed in the target entry so that Return goes to a field of the sheet.
  target.entry().grab_focus();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_EQ(1u, goals().size());
  EXPECT_EQ("Bike", goals()[0].name());
}

// The first Create stores the goal but cannot write its configuration, so the sheet stays open and
// nothing is invalidated. The retry with a valid account keeps the same goal id. It replaces the
// goal, leaving one goal with the new target, and writes the configuration.
TEST_F(NewGoalSheetTest, AFailedConfigurationKeepsTheGoalIdSoTheRetryReplacesIt) {
  // An account id that is not UTF-8 cannot be written into the configuration.
  const Account unwritable({.id = "bad\xff", .name = "Odd", .type = "checking", .currency = "EUR"});
  world_.show(*Gtk::manage(new Gtk::Box()));
  // The panel is built by hand with the account list and base currency, then pushed as a
  // transaction sheet, instead of being opened through open().
  auto* panel = Gtk::manage(new NewGoalPanel(world_.context(), {unwritable, kChecking}, "EUR"));
  panel->setRoute(pushTransactionSheet(world_.modalHost(), *panel, "New Savings Goal"));
  ASSERT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  type(*panel, "goal_name", "Car");
  type(*panel, "goal_target", "5000");
  choose(*panel, "goal_link", "Odd");
  ASSERT_TRUE(WidgetFinder::activate(*panel, "create_goal"));
  // The goal itself is stored even though its configuration cannot be.
  ASSERT_TRUE(pumpUntil([&] { return goals().size() == 1; }));
  ASSERT_TRUE(pumpPending());
  EXPECT_TRUE(sheetOpen());
  EXPECT_EQ(0, invalidations());

  choose(*panel, "goal_link", "Everyday");
  type(*panel, "goal_target", "6000");
  // This is the id the retry must keep after the failed attempt.
  const std::string id = panel->goalId();
  ASSERT_TRUE(WidgetFinder::activate(*panel, "create_goal"));
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = goals();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(id, stored[0].id());
  EXPECT_EQ(6000, stored[0].targetAmount());
  ASSERT_TRUE(GoalService::getConfig(id));
  EXPECT_EQ("a", GoalService::getConfig(id)->linkedAccountId.value_or(""));
}

}  // namespace
}  // namespace vandrelle::testkit
