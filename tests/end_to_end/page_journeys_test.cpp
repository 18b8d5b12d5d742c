// One journey per page of the real program: the page reached from the
// bottom bar or the More page, its main job done through the X server by
// mouse and again by keyboard, and the store read once the program ended.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "app/models/account.h"
#include "app/services/ledger/database_service.h"
#include "tests/end_to_end/engine_on_device.h"
#include "tests/end_to_end/program_journey.h"
#include "tests/support/main_loop_pump.h"

#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// One thing a person does on the way: press a control, type into a field,
// pick an entry of a drop-down, select a segment of a segmented choice
// (`control` the one selected now, `value` the one to select), or wait
// until a text shows (a page or sheet has come) or is gone (a sheet has
// closed).
struct JourneyStep {
  enum Kind { press, type, choose, segment, waitFor, waitUntilGone } kind;
  std::string control;
  std::string value = "";
};

// What the store holds before the program starts.
enum class JourneyStore { empty, checkingAccount, brokerAccount };

struct PageJourneyCase {
  const char* name;
  JourneyStore store;
  std::vector<JourneyStep> steps;
  // A query over the store once the program has ended, and the rows it must
  // give; or, for a job that the preferences keep, the preference's key and
  // a text its value must hold.
  const char* query;
  std::vector<std::string> rows;
  const char* preference = nullptr;
};

enum class JourneyInput { mouse, keyboard };

class PageJourney : public ProgramJourney,
                    public ::testing::WithParamInterface<std::tuple<PageJourneyCase, JourneyInput>> {
 protected:
  void fill(JourneyStore store) {
    if (store == JourneyStore::empty) return;
    EngineOnDevice engine(dataHome());
    if (store == JourneyStore::brokerAccount) {
      pumpWait(DatabaseService::insertAccount(
          Account({.id = "broker", .name = "Broker", .type = "broker", .currency = "EUR"})));
    } else {
      pumpWait(DatabaseService::insertAccount(
          Account({.id = "daily", .name = "Daily", .type = "checking", .balance = 100, .currency = "EUR"})));
    }
  }

  void byMouse(const JourneyStep& step) {
    switch (step.kind) {
      case JourneyStep::press: return click(step.control);
      case JourneyStep::type: return clickAndType(step.control, step.value);
      case JourneyStep::choose:
        ASSERT_NO_FATAL_FAILURE(click(step.control));
        return click(step.value);
      case JourneyStep::segment: return click(step.value);
      default: return;
    }
  }

  void byKeyboard(const JourneyStep& step) {
    switch (step.kind) {
      case JourneyStep::press: return pressWithKeys(step.control);
      case JourneyStep::type: return typeInto(step.control, step.value);
      case JourneyStep::choose: return chooseWithKeys(step.control, step.value);
      case JourneyStep::segment: return selectWithArrows(step.control, step.value);
      default: return;
    }
  }

  // Opens the drop-down with Space and walks its entries with the arrow
  // keys to `entry`, which Enter picks.
  void chooseWithKeys(const std::string& dropDown, const std::string& entry) {
    ASSERT_NO_FATAL_FAILURE(pressWithKeys(dropDown));
    ASSERT_TRUE(pumpUntil([&] { return accessible_->visibleBoxOf(entry).has_value(); }, 5s))
        << "Space did not open \"" << dropDown << "\"\n" << accessible_->outline();
    std::string focused = accessible_->focusedName();
    for (int step = 0; step < 40 && focused != entry; ++step) {
      const std::string before = focused;
      press(XK_Down);
      pumpUntil([&] { return (focused = accessible_->focusedName()) != before; }, 2s);
    }
    ASSERT_EQ(entry, focused) << accessible_->outline();
    press(XK_Return);
  }

  // A segmented choice is one Tab stop, its selected segment; Right selects
  // the next one.
  void selectWithArrows(const std::string& selected, const std::string& segment) {
    ASSERT_TRUE(tabTo(selected)) << "Tab never reached \"" << selected << "\"\n" << accessible_->outline();
    std::string focused = selected;
    for (int step = 0; step < 8 && focused != segment; ++step) {
      const std::string before = focused;
      press(XK_Right);
      pumpUntil([&] { return (focused = accessible_->focusedName()) != before; }, 2s);
    }
    ASSERT_EQ(segment, focused) << accessible_->outline();
  }

  void take(const JourneyStep& step, JourneyInput input) {
    if (step.kind == JourneyStep::waitFor) return waitFor(step.control);
    if (step.kind == JourneyStep::waitUntilGone) return waitUntilGone(step.control);
    ASSERT_NO_FATAL_FAILURE(waitFor(step.control));
    if (input == JourneyInput::mouse) return byMouse(step);
    return byKeyboard(step);
  }
};

TEST_P(PageJourney, ReachesItsPageDoesItsJobAndTheStoreHoldsIt) {
  const auto& [journey, input] = GetParam();
  fill(journey.store);
  ASSERT_NO_FATAL_FAILURE(openProgram());
  for (const auto& step : journey.steps) {
    ASSERT_NO_FATAL_FAILURE(take(step, input)) << "at \"" << step.control << "\"";
  }
  ASSERT_NO_FATAL_FAILURE(quit());
  if (journey.preference) {
    EXPECT_NE(std::string::npos, storedPreference(journey.preference).find(journey.rows.front()))
        << storedPreference(journey.preference);
  } else {
    EXPECT_EQ(journey.rows, stored(journey.query)) << programErrors();
  }
}

using S = JourneyStep;

const PageJourneyCase kPageJourneys[] = {
    {"AddAnAccount", JourneyStore::empty,
     {{S::press, "Net Worth"}, {S::waitFor, "Allocation"}, {S::waitUntilGone, "Welcome to Vandrelle!"},
      {S::press, "Add Account"}, {S::waitFor, "Create"},
      {S::type, "Account Name", "Savings Box"}, {S::choose, "Type", "Savings (Bank Account)"},
      {S::press, "Create"}, {S::waitUntilGone, "Create"}},
     "SELECT name || '|' || type || '|' || currency FROM accounts", {"Savings Box|savings|EUR"}},
    {"AddATransaction", JourneyStore::checkingAccount,
     {{S::press, "Budgeting"}, {S::waitFor, "Overview"}, {S::segment, "Overview", "Transactions"}, {S::waitFor, "Add Transaction"},
      {S::press, "Add Transaction"}, {S::waitFor, "Expense"}, {S::type, "Description", "Lunch"},
      {S::type, "Amount", "12.5"}, {S::choose, "Category", "Groceries"}, {S::press, "Add"},
      {S::waitUntilGone, "Expense"}},
     "SELECT description || '|' || amount || '|' || category || '|' || account_id FROM transactions",
     {"Lunch|12.5|Groceries|daily"}},
    {"AddABudget", JourneyStore::empty,
     {{S::press, "Budgeting"}, {S::waitFor, "Overview"}, {S::segment, "Overview", "Budgets"}, {S::waitFor, "New Budget"},
      {S::press, "New Budget"}, {S::waitFor, "Create Budget"}, {S::choose, "Category", "Groceries"},
      {S::type, "Monthly Limit", "300"}, {S::press, "Create Budget"}, {S::waitUntilGone, "Create Budget"}},
     "SELECT category || '|' || monthly_limit FROM budgets", {"Groceries|300.0"}},
    {"AddAGoal", JourneyStore::empty,
     {{S::press, "Budgeting"}, {S::waitFor, "Overview"}, {S::segment, "Overview", "Goals"}, {S::waitFor, "New Savings Goal"},
      {S::press, "New Savings Goal"}, {S::waitFor, "Create Goal"}, {S::type, "Goal Name", "Bike"},
      {S::type, "Target Amount", "800"}, {S::press, "Create Goal"}, {S::waitUntilGone, "Create Goal"}},
     "SELECT name || '|' || target_amount FROM savings_goals", {"Bike|800.0"}},
    {"AddARecurringSeries", JourneyStore::checkingAccount,
     {{S::press, "More"}, {S::waitFor, "Recurring"}, {S::press, "Recurring"},
      {S::waitFor, "Add recurring transaction"}, {S::press, "Add recurring transaction"},
      {S::waitFor, "New Recurring Transaction"}, {S::type, "Description", "Rent"}, {S::type, "Amount", "900"},
      {S::press, "Create"}, {S::waitUntilGone, "New Recurring Transaction"}},
     "SELECT description || '|' || amount || '|' || account_id FROM recurring_transactions", {"Rent|900.0|daily"}},
    {"AddACategory", JourneyStore::empty,
     {{S::press, "More"}, {S::waitFor, "Categories"}, {S::press, "Categories"}, {S::waitFor, "Add Category"},
      {S::press, "Add Category"}, {S::waitFor, "New Category"}, {S::type, "Category Name", "Books"},
      {S::press, "Add Category"}, {S::waitUntilGone, "New Category"}},
     nullptr, {"\"name\":\"Books\""}, "user_custom_categories"},
    {"AddAHolding", JourneyStore::brokerAccount,
     {{S::press, "Net Worth"}, {S::waitFor, "Allocation"}, {S::press, "Broker,  \u2022 Broker \u2022 EUR, \u20AC0.00"},
      {S::waitFor, "Add Holding"}, {S::press, "Add Holding"}, {S::waitFor, "Name / Description"},
      {S::type, "Name / Description", "Emergency cash"}, {S::type, "Amount", "250"}, {S::press, "Add Holding"},
      {S::waitUntilGone, "Name / Description"}},
     "SELECT name || '|' || asset_class || '|' || units || '|' || account_id FROM investment_holdings",
     {"Emergency cash|cash|250.0|broker"}},
    {"ChangeTheBaseCurrency", JourneyStore::empty,
     {{S::press, "More"}, {S::waitFor, "Settings"}, {S::press, "Settings"}, {S::waitFor, "Dark Mode"},
      {S::choose, "Base Currency", "USD"}},
     nullptr, {"USD"}, "user_base_currency"},
};

std::string journeyName(const ::testing::TestParamInfo<std::tuple<PageJourneyCase, JourneyInput>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == JourneyInput::mouse ? "ByMouse" : "ByKeyboard");
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageJourney,
                         ::testing::Combine(::testing::ValuesIn(kPageJourneys),
                                            ::testing::Values(JourneyInput::mouse, JourneyInput::keyboard)),
                         journeyName);

}  // namespace
}  // namespace vandrelle::testkit
