/*
 * Tests the edit-goal sheet opened from the single card on the Goals tab. It checks what the sheet
 * shows for a stored goal, what it saves to the goal row, and the JSON configuration it writes
 * under the goal's preference key for an account link and auto-save. open seeds accounts and an
 * optional stored configuration, stores the goal and shows the page. It then waits until both the
 * card and the full account list are loaded, because the link drop-down is filled from that list.
 * Stored configurations are read back as raw strings, so key order and number formats are part of
 * what is checked. The picker test checks EditGoalPanel::pickerDays on its own first, then the
 * dialog it drives.
 */
#include "app/screens/budgeting/edit_goal_sheet.h"

#include "app/providers/providers.h"
#include "app/screens/budgeting/goals_tab.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/planning/goal_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::days;
using std::chrono::floor;


// A goal named Car, 1250 saved of 5000 in EUR, with an optional target date; every test stores it
// under id "g".
SavingsGoal goalOf(std::optional<LocalDateTime> date = {}) {
  return SavingsGoal({.id = "g", .name = "Car", .targetAmount = 5000, .currentAmount = 1250, .targetDate = date,
                      .currency = "EUR", .colorValue = 0xFF8B5A2B});
}

class EditGoalSheetTest : public BudgetingTest {
 protected:
  // The edit sheet of the stored goal, from the Goals tab, once the account
  // list holds these accounts.
  EditGoalPanel& open(const SavingsGoal& goal, const std::vector<Account>& accounts = {},
                      std::optional<std::string> config = {}) {
    // seeded_ keeps counting across calls, because accounts seeded by an earlier open in the same
    // test stay in the store; the wait below needs the provider to hold that full total.
    for (const auto& account : accounts) world_.seedAccount(account);
    seeded_ += accounts.size();
    // The configuration is written before the sheet exists, so the sheet reads it as it opens.
    if (config) world_.setPreference(preference_keys::goalConfigKey(goal.id()), *config);
    pumpWait(DatabaseService::insertSavingsGoal(goal));
    auto& page = showPage();
    selectTab(page, 3);
    EXPECT_TRUE(pumpUntil([&] {
      const auto& held = world_.container().read(accountsProvider);
      return page.goals() && page.goals()->cards().size() == 1 && held.hasValue() &&
             held.value().size() == seeded_;
    }));
    EXPECT_TRUE(WidgetFinder::activate(page.goals()->cards()[0]->face().face()));
    return topPanel<EditGoalPanel>("edit_goal");
  }

  void save(EditGoalPanel& panel) {
    ASSERT_TRUE(WidgetFinder::activate(panel, "save_goal"));
    ASSERT_TRUE(waitUntilClosed());
  }

  static std::string fieldText(Gtk::Widget& panel, const char* name) {
    return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, name)).text();
  }

  // Reads the raw stored string for goal "g", or "(none)" when nothing was written.
  std::string storedConfig() { return AppStorage::getString(preference_keys::goalConfigKey("g")).value_or("(none)"); }

  // The entry a drop-down shows, "(none)" when it shows none.
  static std::string shownEntry(Gtk::Widget& panel, const char* field) {
    // The named widget sits inside a LabeledDropDown, so the drop-down is reached through its
    // parent; the reference dynamic_cast throws if it is not one.
    auto& dropDown = dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(panel, field).get_parent());
    const auto shown = dropDown.shownPosition();
    // No shown position means the drop-down displays no entry.
    return shown ? dropDown.entries().at(*shown) : "(none)";
  }

 private:
  std::size_t seeded_ = 0;
};

TEST_F(EditGoalSheetTest, OpensWithTheGoalAndSavesTheTrimmedNameAndTarget) {
  auto& panel = open(goalOf(localDate(2027, 3, 5)), {kChecking});
  auto& sheet = *world_.modalHost().topContent();
  EXPECT_EQ("Edit Savings Goal", WidgetFinder::labelText(sheet, "sheet_title"));
  EXPECT_EQ("Car", fieldText(panel, "goal_name"));
  EXPECT_EQ("5000", fieldText(panel, "goal_target"));
  // The date row's accessible name carries the formatted target date.
  EXPECT_EQ("Target: Mar 5, 2027",
            std::string(WidgetFinder::requireByName(panel, "goal_date_row").get_accessible()->get_name()));
  // The link list is None followed by each seeded account's name; here only the checking account
  // is seeded.
  EXPECT_EQ((std::vector<std::string>{"None", "Everyday"}), entries(panel, "goal_link"));
  // With no link, the auto-save row is hidden.
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row")));
  EXPECT_FALSE(WidgetFinder::findByName(panel, "goal_saved"));

  // Surrounding spaces on the name are dropped on save.
  type(panel, "goal_name", "  Trip  ");
  type(panel, "goal_target", "6200");
  save(panel);
  const auto stored = goals();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("Trip", stored[0].name());
  EXPECT_EQ(6200, stored[0].targetAmount());
  // Current amount, date and colour are not on the form, and they come back as stored.
  EXPECT_EQ(1250, stored[0].currentAmount());
  EXPECT_EQ(localDate(2027, 3, 5), stored[0].targetDate());
  EXPECT_EQ(0xFF8B5A2B, stored[0].colorValue());
  // Even with no configuration stored before, saving writes one with every field null.
  EXPECT_EQ(R"({"linkedAccountId":null,"autoSaveAmount":null,"autoSaveFrequency":null,"lastAutoSaveDate":null})",
            storedConfig());
  EXPECT_EQ(0, invalidations());
}

TEST_F(EditGoalSheetTest, ABlankNameOrATargetNotAboveZeroSavesNothing) {
  auto& panel = open(goalOf());
  for (const auto& [name, target] : std::vector<std::pair<std::string, std::string>>{
           {"  ", "5000"}, {"Car", "0"}, {"Car", "abc"}, {"Car", "-1"}}) {
    type(panel, "goal_name", name);
    type(panel, "goal_target", target);
    ASSERT_TRUE(WidgetFinder::activate(panel, "save_goal"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(sheetOpen()) << name << "/" << target;
    EXPECT_EQ("Car", goals()[0].name());
    EXPECT_EQ(5000, goals()[0].targetAmount());
    // A rejected save writes no configuration at all.
    EXPECT_EQ("(none)", storedConfig());
  }
}

TEST_F(EditGoalSheetTest, LinkingStoresTheAccountAmountFrequencyAndKeepsTheLastSaving) {
  // In the first case nothing is stored beforehand, and lastAutoSaveDate is filled in on save. In
  // the second a link and a date are already stored; saving keeps that date but replaces link,
  // amount and frequency. The second stored string also lacks the amount and frequency keys, and
  // it still opens.
  const struct {
    const char* label;
    std::optional<std::string> opened;
    const char* stored;
  } cases[] = {
      {"first link", std::nullopt,
       R"({"linkedAccountId":"s","autoSaveAmount":50.0,"autoSaveFrequency":"weekly","lastAutoSaveDate":"2026-12-14T12:00:00.000"})"},
      {"earlier saving", R"({"linkedAccountId":"a","lastAutoSaveDate":"2026-11-02T09:30:00.000"})",
       R"({"linkedAccountId":"s","autoSaveAmount":50.0,"autoSaveFrequency":"weekly","lastAutoSaveDate":"2026-11-02T09:30:00.000"})"},
  };
  for (const auto& c : cases) {
    // Accounts are seeded only in the first case; the second finds them already stored.
    auto& panel = open(goalOf(), c.opened ? std::vector<Account>{} : std::vector<Account>{kChecking, kSavings},
                       c.opened);
    // Choosing an account shows the auto-save row once pending events have run.
    choose(panel, "goal_link", "Rainy day");
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row"))) << c.label;
    type(panel, "goal_auto_save", "50");
    choose(panel, "goal_frequency", "Weekly");
    save(panel);
    EXPECT_EQ(c.stored, storedConfig()) << c.label;
  }
  // Opened again, the field shows the amount as a decimal.
  auto& page = showPage();
  selectTab(page, 3);
  ASSERT_TRUE(pumpUntil([&] { return page.goals() && page.goals()->cards().size() == 1; }));
  ASSERT_TRUE(WidgetFinder::activate(page.goals()->cards()[0]->face().face()));
  auto& again = topPanel<EditGoalPanel>("edit_goal");
  EXPECT_EQ("50.0", fieldText(again, "goal_auto_save"));
  EXPECT_EQ("Weekly", shownEntry(again, "goal_frequency"));
  EXPECT_EQ("Rainy day", shownEntry(again, "goal_link"));
}

TEST_F(EditGoalSheetTest, ChoosingNoneStoresAnEmptyConfiguration) {
  auto& panel = open(goalOf(), {kChecking},
                     R"({"linkedAccountId":"a","autoSaveAmount":20.0,"autoSaveFrequency":"daily","lastAutoSaveDate":null})");
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row")));
  EXPECT_EQ("20.0", fieldText(panel, "goal_auto_save"));
  // Switching to None hides the row again, and saving then nulls every field, the stored amount
  // and frequency included.
  choose(panel, "goal_link", "None");
  ASSERT_TRUE(pumpPending());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row")));
  save(panel);
  EXPECT_EQ(R"({"linkedAccountId":null,"autoSaveAmount":null,"autoSaveFrequency":null,"lastAutoSaveDate":null})",
            storedConfig());
}

TEST_F(EditGoalSheetTest, ALinkToADeletedAccountShowsNoneAndKeepsTheId) {
  // The linked id "gone" names no seeded account.
  auto& panel = open(goalOf(), {kChecking},
                     R"({"linkedAccountId":"gone","autoSaveAmount":10.0,"autoSaveFrequency":"monthly","lastAutoSaveDate":"2026-11-02T09:30:00.000"})");
  EXPECT_EQ("None", shownEntry(panel, "goal_link"));
  // The auto-save row still shows because a link id is stored, even though the drop-down shows
  // None.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row")));
  save(panel);
  // Saving without changes writes the configuration back with the unknown id and every other field
  // kept.
  EXPECT_EQ(
      R"({"linkedAccountId":"gone","autoSaveAmount":10.0,"autoSaveFrequency":"monthly","lastAutoSaveDate":"2026-11-02T09:30:00.000"})",
      storedConfig());
}

TEST_F(EditGoalSheetTest, AnUnreadableConfigurationOpensAsNone) {
  // Malformed JSON is treated like no configuration: None is shown and the row is hidden.
  auto& panel = open(goalOf(), {kChecking}, "{not json");
  EXPECT_EQ("None", shownEntry(panel, "goal_link"));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(panel, "goal_auto_save_row")));
}

TEST_F(EditGoalSheetTest, ThePickerReachesAYearBackAndWidensToHoldTheTargetDate) {
  const LocalDateTime now = ScreenWorld::kNow;
  // The picker shows the target date, or a year from now when there is none. It spans a year back
  // to ten years ahead, widened to take in a target that falls before or after that span.
  const struct {
    const char* label;
    std::optional<LocalDateTime> date;
    std::chrono::local_days shown;
    std::chrono::local_days first;
    std::chrono::local_days last;
  } cases[] = {
      {"no date", std::nullopt, floor<days>(now + days(365)), floor<days>(now - days(365)),
       floor<days>(now + days(3650))},
      {"dated", localDate(2027, 3, 5), floor<days>(localDate(2027, 3, 5)), floor<days>(now - days(365)),
       floor<days>(now + days(3650))},
      {"two years past due", localDate(2024, 12, 1), floor<days>(localDate(2024, 12, 1)),
       floor<days>(localDate(2024, 12, 1)), floor<days>(now + days(3650))},
      {"beyond ten years", localDate(2040, 1, 1), floor<days>(localDate(2040, 1, 1)), floor<days>(now - days(365)),
       floor<days>(localDate(2040, 1, 1))},
  };
  for (const auto& c : cases) {
    const auto picker = EditGoalPanel::pickerDays(now, c.date);
    // DayRange::around builds the range from the picker's shown day and limits; its two ends are
    // what the dialog offers.
    const auto range = DayRange::around(picker.shownFirst, picker.first, picker.last);
    EXPECT_EQ(c.shown, floor<days>(picker.shownFirst)) << c.label;
    EXPECT_EQ(c.first, range.first) << c.label;
    EXPECT_EQ(c.last, range.last) << c.label;
  }

  auto& panel = open(goalOf(localDate(2024, 12, 1)));
  ASSERT_TRUE(WidgetFinder::activate(panel, "goal_date_row"));
  auto* dialog = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, dialog);
  // A target more than a year past opens the dialog on that day, and OK is enabled because the
  // range was widened to hold it.
  EXPECT_EQ(floor<days>(localDate(2024, 12, 1)), dialog->shownDay());
  EXPECT_TRUE(WidgetFinder::requireByName(*dialog, "date_picker_ok").get_sensitive());
  dialog->showDay(std::chrono::local_days(std::chrono::year(2027) / 6 / 1));
  ASSERT_TRUE(WidgetFinder::activate(*dialog, "date_picker_ok"));
  // The panel takes the chosen day once the dialog's result has been handled on the main loop.
  ASSERT_TRUE(pumpUntil([&] { return panel.targetDate() == localDate(2027, 6, 1); }));
  save(panel);
  // Saving stores the newly picked date.
  EXPECT_EQ(localDate(2027, 6, 1), goals()[0].targetDate());
}

}  // namespace
}  // namespace vandrelle::testkit
