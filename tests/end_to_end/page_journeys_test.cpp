// One journey per page of the real program: the page reached from the
// bottom bar or the More page, its main job done through the X server by
// mouse and again by keyboard, and the store read once the program ended.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "tests/end_to_end/engine_on_device.h"
#include "tests/end_to_end/program_journey.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// One thing a person does on the way: press a control, type into a field,
// pick an entry of a drop-down, select a segment of a segmented choice
// (`control` the one selected now, `value` the one to select), open an
// entry of a list (`control` the list), or wait
// until a text shows (a page or sheet has come) or is gone (a sheet has
// closed).
struct JourneyStep {
  enum Kind { press, type, choose, segment, listEntry, waitFor, waitUntilGone } kind;
  std::string control;
  std::string value = "";
};

// What the store holds before the program starts.
enum class JourneyStore { empty, checkingAccount, brokerAccount, lunchExpense, bankFile };

struct PageJourneyCase {
  const char* name;
  JourneyStore store;
  std::vector<JourneyStep> steps;
  // A query over the store once the program has ended, and the rows it must
  // give; or, for a job that the preferences keep, the preference's key and
  // a text its value must hold; or, for an export, the start of the file's
  // name in the home folder and a text the file must hold.
  const char* query;
  std::vector<std::string> rows;
  const char* preference = nullptr;
  const char* exportedFile = nullptr;
};

enum class JourneyInput { mouse, keyboard };

void PrintTo(const PageJourneyCase& journey, std::ostream* out) { *out << journey.name; }

class JourneySteps : public ProgramJourney {
 protected:
  void fill(JourneyStore store) {
    if (store == JourneyStore::empty) return;
    EngineOnDevice engine(dataHome());
    if (store == JourneyStore::brokerAccount) {
      pumpWait(DatabaseService::insertAccount(
          Account({.id = "broker", .name = "Broker", .type = "broker", .currency = "EUR"})));
      return;
    }
    pumpWait(DatabaseService::insertAccount(
        Account({.id = "daily", .name = "Daily", .type = "checking", .balance = 100, .currency = "EUR"})));
    if (store == JourneyStore::lunchExpense) {
      pumpWait(DatabaseService::insertTransaction(Transaction({.id = "lunch",
                                                               .accountId = "daily",
                                                               .amount = 12.5,
                                                               .date = localDateTime(2026, 3, 5, 12, 0),
                                                               .description = "Lunch",
                                                               .category = "Others",
                                                               .currency = "EUR"})));
    }
    if (store == JourneyStore::bankFile) {
      std::ofstream(homeFolder() / "bank.csv") << "Date,Description,Amount,Account\n2026-03-05,Bakery,-4.5,Daily\n";
    }
  }

  // The text of the one file in the home folder whose name starts with
  // `prefix`.
  std::string exported(const std::string& prefix) const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(homeFolder()))
      if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
    if (files.size() != 1) return "(" + std::to_string(files.size()) + " files named " + prefix + "...)";
    return readFile(files.front());
  }

  void byMouse(const JourneyStep& step) {
    switch (step.kind) {
      case JourneyStep::press:
        return click(step.control);
      case JourneyStep::type:
        return clickAndType(step.control, step.value);
      case JourneyStep::choose:
        ASSERT_NO_FATAL_FAILURE(click(step.control));
        return click(step.value);
      case JourneyStep::segment:
      case JourneyStep::listEntry:
        return click(step.value);
      default:
        return;
    }
  }

  void byKeyboard(const JourneyStep& step) {
    switch (step.kind) {
      case JourneyStep::press:
        return pressWithKeys(step.control);
      case JourneyStep::type:
        return typeInto(step.control, step.value);
      case JourneyStep::choose:
        return chooseWithKeys(step.control, step.value);
      case JourneyStep::segment:
        return selectWithArrows(step.control, step.value);
      case JourneyStep::listEntry:
        return openWithArrows(step.control, step.value);
      default:
        return;
    }
  }

  // Opens the drop-down with Space and walks its entries with the arrow
  // keys to `entry`, which Enter picks.
  void chooseWithKeys(const std::string& dropDown, const std::string& entry) {
    ASSERT_NO_FATAL_FAILURE(pressWithKeys(dropDown));
    ASSERT_TRUE(pumpUntil([&] { return accessible_->visibleBoxOf(entry).has_value(); }, 5s))
        << "Space did not open \"" << dropDown << "\"\n"
        << accessible_->outline();
    std::string focused = accessible_->focusedName();
    for (int step = 0; step < 40 && focused != entry; ++step) {
      const std::string before = focused;
      press(XK_Down);
      pumpUntil([&] { return (focused = accessible_->focusedName()) != before; }, 2s);
    }
    ASSERT_EQ(entry, focused) << accessible_->outline();
    press(XK_Return);
  }

  // A segmented choice is one Tab stop, its selected segment; Right and Left
  // select the neighbours. Right is tried first, Left once the last segment
  // is reached.
  void selectWithArrows(const std::string& selected, const std::string& segment) {
    ASSERT_TRUE(tabTo(selected)) << "Tab never reached \"" << selected << "\"\n" << accessible_->outline();
    std::string focused = selected;
    for (const unsigned long key : {XK_Right, XK_Left}) {
      for (int step = 0; step < 8 && focused != segment; ++step) {
        const std::string before = focused;
        press(key);
        if (!pumpUntil([&] { return (focused = accessible_->focusedName()) != before; }, 2s)) break;
      }
    }
    ASSERT_EQ(segment, focused) << accessible_->outline();
  }

  // A list is one Tab stop; Down moves its cursor row by row to `entry`,
  // which Enter opens.
  void openWithArrows(const std::string& list, const std::string& entry) {
    ASSERT_TRUE(tabTo(list)) << "Tab never reached \"" << list << "\"\n" << accessible_->outline();
    for (int step = 0; step < 20 && !accessible_->isSelected(entry); ++step) {
      press(XK_Down);
      pumpUntil([&] { return accessible_->isSelected(entry); }, 1s);
    }
    ASSERT_TRUE(accessible_->isSelected(entry)) << accessible_->outline();
    press(XK_Return);
  }

  void take(const JourneyStep& step, JourneyInput input) {
    if (step.kind == JourneyStep::waitFor) return waitFor(step.control);
    if (step.kind == JourneyStep::waitUntilGone) return waitUntilGone(step.control);
    ASSERT_NO_FATAL_FAILURE(waitFor(step.control));
    if (input == JourneyInput::mouse) return byMouse(step);
    return byKeyboard(step);
  }
};

class PageJourney : public JourneySteps,
                    public ::testing::WithParamInterface<std::tuple<PageJourneyCase, JourneyInput>> {};

TEST_P(PageJourney, ReachesItsPageDoesItsJobAndTheStoreHoldsIt) {
  const auto& [journey, input] = GetParam();
  fill(journey.store);
  // Without a desktop portal on the bus the file steps use the program's own
  // browser, which opens in the home folder.
  ASSERT_NO_FATAL_FAILURE(openProgram({{"GTK_USE_PORTAL", "1"}}));
  for (const auto& step : journey.steps) {
    ASSERT_NO_FATAL_FAILURE(take(step, input)) << "at \"" << step.control << "\"";
  }
  ASSERT_NO_FATAL_FAILURE(quit());
  if (journey.exportedFile) {
    const std::string text = exported(journey.exportedFile);
    EXPECT_NE(std::string::npos, text.find(journey.rows.front())) << text;
  } else if (journey.preference) {
    EXPECT_NE(std::string::npos, storedPreference(journey.preference).find(journey.rows.front()))
        << storedPreference(journey.preference);
  } else {
    EXPECT_EQ(journey.rows, stored(journey.query)) << programErrors();
  }
}

using S = JourneyStep;

const PageJourneyCase kPageJourneys[] = {
    {"AddAnAccount",
     JourneyStore::empty,
     {{S::press, "Net Worth"},
      {S::waitFor, "Allocation"},
      {S::waitUntilGone, "Welcome to Vandrelle!"},
      {S::press, "Add Account"},
      {S::waitFor, "Create"},
      {S::type, "Account Name", "Savings Box"},
      {S::choose, "Type", "Savings (Bank Account)"},
      {S::press, "Create"},
      {S::waitUntilGone, "Create"}},
     "SELECT name || '|' || type || '|' || currency FROM accounts",
     {"Savings Box|savings|EUR"}},
    {"AddATransaction",
     JourneyStore::checkingAccount,
     {{S::press, "Budgeting"},
      {S::waitFor, "Overview"},
      {S::segment, "Overview", "Transactions"},
      {S::waitFor, "Add Transaction"},
      {S::press, "Add Transaction"},
      {S::waitFor, "Expense"},
      {S::type, "Description", "Lunch"},
      {S::type, "Amount", "12.5"},
      {S::choose, "Category", "Groceries"},
      {S::press, "Add"},
      {S::waitUntilGone, "Expense"}},
     "SELECT description || '|' || amount || '|' || category || '|' || "
     "account_id FROM transactions",
     {"Lunch|12.5|Groceries|daily"}},
    {"AddABudget",
     JourneyStore::empty,
     {{S::press, "Budgeting"},
      {S::waitFor, "Overview"},
      {S::segment, "Overview", "Budgets"},
      {S::waitFor, "New Budget"},
      {S::press, "New Budget"},
      {S::waitFor, "Create Budget"},
      {S::choose, "Category", "Groceries"},
      {S::type, "Monthly Limit", "300"},
      {S::press, "Create Budget"},
      {S::waitUntilGone, "Create Budget"}},
     "SELECT category || '|' || monthly_limit FROM budgets",
     {"Groceries|300.0"}},
    {"AddAGoal",
     JourneyStore::empty,
     {{S::press, "Budgeting"},
      {S::waitFor, "Overview"},
      {S::segment, "Overview", "Goals"},
      {S::waitFor, "New Savings Goal"},
      {S::press, "New Savings Goal"},
      {S::waitFor, "Create Goal"},
      {S::type, "Goal Name", "Bike"},
      {S::type, "Target Amount", "800"},
      {S::press, "Create Goal"},
      {S::waitUntilGone, "Create Goal"}},
     "SELECT name || '|' || target_amount FROM savings_goals",
     {"Bike|800.0"}},
    {"AddARecurringSeries",
     JourneyStore::checkingAccount,
     {{S::press, "More"},
      {S::waitFor, "Recurring"},
      {S::press, "Recurring"},
      {S::waitFor, "Add recurring transaction"},
      {S::press, "Add recurring transaction"},
      {S::waitFor, "New Recurring Transaction"},
      {S::type, "Description", "Rent"},
      {S::type, "Amount", "900"},
      {S::press, "Create"},
      {S::waitUntilGone, "New Recurring Transaction"}},
     "SELECT description || '|' || amount || '|' || account_id FROM "
     "recurring_transactions",
     {"Rent|900.0|daily"}},
    {"AddACategory",
     JourneyStore::empty,
     {{S::press, "More"},
      {S::waitFor, "Categories"},
      {S::press, "Categories"},
      {S::waitFor, "Add Category"},
      {S::press, "Add Category"},
      {S::waitFor, "New Category"},
      {S::type, "Category Name", "Books"},
      {S::press, "Add Category"},
      {S::waitUntilGone, "New Category"}},
     nullptr,
     {"\"name\":\"Books\""},
     "user_custom_categories"},
    {"AddAHolding",
     JourneyStore::brokerAccount,
     {{S::press, "Net Worth"},
      {S::waitFor, "Allocation"},
      {S::press, "Broker, Broker \u2022 EUR, \u20AC0.00"},
      {S::waitFor, "Add Holding"},
      {S::press, "Add Holding"},
      {S::waitFor, "Name / Description"},
      {S::type, "Name / Description", "Emergency cash"},
      {S::type, "Amount", "250"},
      {S::press, "Add Holding"},
      {S::waitUntilGone, "Name / Description"}},
     "SELECT name || '|' || asset_class || '|' || units || '|' || account_id "
     "FROM investment_holdings",
     {"Emergency cash|cash|250.0|broker"}},
    {"ChangeTheBaseCurrency",
     JourneyStore::empty,
     {{S::press, "More"},
      {S::waitFor, "Settings"},
      {S::press, "Settings"},
      {S::waitFor, "Dark Mode"},
      {S::choose, "Base Currency", "USD"}},
     nullptr,
     {"USD"},
     "user_base_currency"},
    {"ExportTransactions",
     JourneyStore::lunchExpense,
     {{S::press, "More"},
      {S::waitFor, "Export CSV"},
      {S::press, "Export CSV"},
      {S::waitFor, "Export Data"},
      {S::press, "Transactions"},
      {S::waitFor, "Go up one folder"},
      {S::press, "Save"},
      {S::waitFor, "Exported 1 transactions successfully!"}},
     nullptr,
     {"2026-03-05T12:00:00.000,Lunch,,Others,12.5,Expense,EUR,Daily,checking"},
     nullptr,
     "vandrelle_transactions_"},
    {"ImportTransactions",
     JourneyStore::bankFile,
     {{S::press, "More"},
      {S::waitFor, "Import CSV"},
      {S::press, "Import CSV"},
      {S::waitFor, "Import Data"},
      {S::press, "Transactions"},
      {S::waitFor, "Go up one folder"},
      {S::listEntry, "Folders and files", "bank.csv"},
      {S::waitFor,
       "Imported 1 transactions \u2022 0 duplicates skipped \u2022 "
       "0 rows skipped \u2022 "
       "1 auto-categorized \u2022 0 debt links resolved"}},
     "SELECT t.description || '|' || t.amount || '|' || t.is_income || '|' || "
     "a.name "
     "FROM transactions t JOIN accounts a ON a.id = t.account_id",
     {"Bakery|4.5|0|Daily"}},
};

std::string journeyName(const ::testing::TestParamInfo<std::tuple<PageJourneyCase, JourneyInput>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == JourneyInput::mouse ? "ByMouse" : "ByKeyboard");
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageJourney,
                         ::testing::Combine(::testing::ValuesIn(kPageJourneys),
                                            ::testing::Values(JourneyInput::mouse, JourneyInput::keyboard)),
                         journeyName);

const PageJourneyCase& journeyNamed(const std::string& name) {
  for (const auto& journey : kPageJourneys)
    if (journey.name == name) return journey;
  throw std::invalid_argument("no journey " + name);
}

using KeyboardOnlyRun = JourneySteps;

// The main jobs one after another in one run of the program, from the
// keyboard alone: an account, a transaction on it, a budget and the base
// currency; Escape closes a sheet opened on the way without a write.
TEST_F(KeyboardOnlyRun, AddsAnAccountATransactionABudgetAndChangesTheBaseCurrency) {
  ASSERT_NO_FATAL_FAILURE(openProgram());
  for (const auto& step : journeyNamed("AddAnAccount").steps) {
    ASSERT_NO_FATAL_FAILURE(take(step, JourneyInput::keyboard)) << "at \"" << step.control << "\"";
  }
  ASSERT_NO_FATAL_FAILURE(pressWithKeys("Add Account"));
  ASSERT_NO_FATAL_FAILURE(waitFor("Create"));
  press(XK_Escape);
  ASSERT_NO_FATAL_FAILURE(waitUntilGone("Create"));
  for (const char* name : {"AddATransaction", "AddABudget", "ChangeTheBaseCurrency"}) {
    for (auto step : journeyNamed(name).steps) {
      // The budgeting page keeps the tab chosen last: the transactions tab.
      if (step.kind == JourneyStep::segment && step.value == "Budgets") step.control = "Transactions";
      ASSERT_NO_FATAL_FAILURE(take(step, JourneyInput::keyboard)) << name << " at \"" << step.control << "\"";
    }
  }
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(std::vector<std::string>{"Savings Box|savings|EUR"},
            stored("SELECT name || '|' || type || '|' || currency FROM accounts"));
  EXPECT_EQ(std::vector<std::string>{"Lunch|12.5|Groceries|Savings Box"},
            stored("SELECT t.description || '|' || t.amount || '|' || t.category || '|' || a.name "
                   "FROM transactions t JOIN accounts a ON a.id = t.account_id"));
  EXPECT_EQ(std::vector<std::string>{"Groceries|300.0"}, stored("SELECT category || '|' || monthly_limit FROM budgets"));
  EXPECT_EQ("USD", storedPreference("user_base_currency"));
}

}  // namespace
}  // namespace vandrelle::testkit
