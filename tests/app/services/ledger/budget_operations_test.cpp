/*
 * Tests how budgets are written to and read back from the budgets table through DatabaseService.
 * The fixture adds a budget factory and two raw-SQL helpers. One writes rows directly so that the
 * parsing of stored threshold and period text can be checked. The other reads one column back so
 * that the stored form can be checked. Reads go through getBudgets and the watchBudgets stream,
 * which the tests expect to list rows in insertion order rather than by id.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {
namespace {

class BudgetOperationsTest : public LedgerTest {
 protected:
  // Every budget made here has a monthly limit of 400; leaving alerts empty lets the service fill
  // in its default thresholds, which the tests below expect as 75, 90 and 100.
  static Budget budget(const std::string& id, const std::string& category = "Groceries",
                       std::optional<std::vector<BudgetAlert>> alerts = std::nullopt) {
    return Budget({.id = id, .category = category, .monthlyLimit = 400, .alerts = std::move(alerts)});
  }

  // Stores a row as another writer might have left it.
  void storeRawBudget(const std::string& id, const std::string& periodType, const std::string& thresholds) {
    // Bypasses DatabaseService so the period and threshold text land exactly as given, while every
    // other column gets a fixed value.
    await(DatabaseService::database().run([=](SqlSession& session) {
      session.execute("INSERT INTO budgets (id, category, monthly_limit, currency, period_type, rollover_amount, "
                      "alert_thresholds, is_envelope_budget) VALUES (?, 'Food', 100, 'EUR', ?, 0, ?, 0)",
                      {id, periodType, thresholds});
    }));
  }

  // The column name is spliced into the SQL text, so it must be a column of budgets, and the query
  // result is dereferenced, so id must name a stored row.
  std::string storedText(const std::string& column, const std::string& id) {
    return await(DatabaseService::database().run([=](SqlSession& session) {
      return session.queryOne("SELECT " + column + " AS value FROM budgets WHERE id = ?", {id})->text("value");
    }));
  }
};

// Pairs raw stored threshold text with the thresholds the read is expected to produce, in order.
struct ThresholdCase {
  const char* stored;
  std::vector<double> thresholds;
};

TEST_F(BudgetOperationsTest, StoredThresholdTextReadsAsEnabledAlerts) {
  // The read splits on commas, trims spaces and drops empty pieces, and turns a piece that is not
  // a finite number into 75; empty text gives the three defaults while a lone comma gives none, so
  // "1e2,abc,+70" reads as 100, 75, 70.
  const std::vector<ThresholdCase> cases = {
      {"", {75, 90, 100}},       {"80,,95", {80, 95}},   {"80,x", {80, 75}},
      {" 82.5 , 90", {82.5, 90}}, {"75,90,100", {75, 90, 100}}, {"60,", {60}},
      {",", {}},                 {"1e2,abc,+70", {100, 75, 70}}, {"nan,inf", {75, 75}},
  };
  // Ids b0 to b8 are inserted in case order, and the checks below rely on getBudgets returning
  // rows in that same order.
  for (std::size_t i = 0; i < cases.size(); ++i) storeRawBudget("b" + std::to_string(i), "monthly", cases[i].stored);

  const auto budgets = await(DatabaseService::getBudgets());
  ASSERT_EQ(cases.size(), budgets.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<double> thresholds;
    // The enabled flag is not kept in the stored text, so every alert read back is expected to be
    // enabled.
    for (const auto& alert : budgets[i].alerts()) {
      thresholds.push_back(alert.threshold);
      EXPECT_TRUE(alert.enabled) << cases[i].stored;
    }
    EXPECT_EQ(cases[i].thresholds, thresholds) << '"' << cases[i].stored << '"';
  }
}

TEST_F(BudgetOperationsTest, AlertsAreStoredAsShortestThresholdTextsAndComeBackEnabled) {
  await(DatabaseService::insertBudget(budget("defaults")));
  // The first alert is disabled, yet it comes back enabled below because only thresholds are
  // stored.
  await(DatabaseService::insertBudget(budget("custom", "Rent", std::vector<BudgetAlert>{{50, false}, {80.5, true}})));

  // Thresholds are written with at least one decimal, joined by commas with no spaces.
  EXPECT_EQ("75.0,90.0,100.0", storedText("alert_thresholds", "defaults"));
  EXPECT_EQ("50.0,80.5", storedText("alert_thresholds", "custom"));
  for (const auto& read : await(DatabaseService::getBudgets())) {
    if (read.id() != "custom") continue;
    ASSERT_EQ(2u, read.alerts().size());
    EXPECT_DOUBLE_EQ(50, read.alerts()[0].threshold);
    EXPECT_TRUE(read.alerts()[0].enabled);
  }
}

TEST_F(BudgetOperationsTest, ABudgetWithAThresholdThatIsNotFiniteIsRefused) {
  // Infinity is refused with an error naming Budget.alerts, and no row is left behind.
  const auto error = errorOf(DatabaseService::insertBudget(
      budget("b", "Food", std::vector<BudgetAlert>{{std::numeric_limits<double>::infinity(), true}})));
  EXPECT_NE(std::string::npos, error.find("Budget.alerts")) << error;
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM budgets"));
}

TEST_F(BudgetOperationsTest, PeriodNamesMapExactlyAndAnythingElseIsMonthly) {
  // Only the exact lowercase names map to their periods; a capitalised, empty or unknown name
  // falls back to monthly.
  const std::vector<std::pair<std::string, BudgetPeriod>> cases = {
      {"weekly", BudgetPeriod::weekly},   {"quarterly", BudgetPeriod::quarterly},
      {"yearly", BudgetPeriod::yearly},   {"monthly", BudgetPeriod::monthly},
      {"Monthly", BudgetPeriod::monthly}, {"", BudgetPeriod::monthly},
      {"Yearly", BudgetPeriod::monthly},  {"fortnightly", BudgetPeriod::monthly},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) storeRawBudget("b" + std::to_string(i), cases[i].first, "");

  const auto budgets = await(DatabaseService::getBudgets());
  ASSERT_EQ(cases.size(), budgets.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].second, budgets[i].period()) << '"' << cases[i].first << '"';

  // Writing goes the other way: the period is stored as its lowercase name.
  await(DatabaseService::insertBudget(Budget({.id = "y", .category = "Travel", .period = BudgetPeriod::yearly})));
  EXPECT_EQ("yearly", storedText("period_type", "y"));
}

TEST_F(BudgetOperationsTest, BudgetsComeInRowOrderAndTheStreamFollowsEveryChange) {
  // The stream emits the current list first, so its first value is the empty table.
  StreamRecorder<std::vector<Budget>> watched(DatabaseService::watchBudgets());
  ASSERT_TRUE(watched.waitFor(1));
  EXPECT_TRUE(watched.last().empty());

  // Inserted out of alphabetical order to show that the list follows insertion, not id.
  for (const auto* id : {"zeta", "alpha", "mid"}) await(DatabaseService::insertBudget(budget(id)));
  // The update keeps alpha in second place while changing its category and limit to Rent and 900.
  await(DatabaseService::updateBudget(budget("alpha", "Rent").copyWith({.monthlyLimit = 900})));
  // Lets pending stream emissions arrive before the last value is read.
  settleStreams();

  std::vector<std::string> ids;
  for (const auto& b : watched.last()) ids.push_back(b.id());
  EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "mid"}), ids);
  EXPECT_EQ("Rent", watched.last()[1].category());
  EXPECT_DOUBLE_EQ(900, watched.last()[1].monthlyLimit());

  await(DatabaseService::deleteBudget("zeta"));
  settleStreams();
  // Once zeta is gone, alpha moves to the front and the list holds two budgets.
  ASSERT_EQ(2u, watched.last().size());
  EXPECT_EQ("alpha", watched.last()[0].id());
}

TEST_F(BudgetOperationsTest, UpdateOfAMissingBudgetChangesNothingAndInsertReplacesById) {
  // Updating an id that has no row inserts nothing.
  await(DatabaseService::updateBudget(budget("ghost")));
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM budgets"));

  await(DatabaseService::insertBudget(budget("b", "Food")));
  // A second insert with the same id replaces every column of the first row, leaving one budget.
  await(DatabaseService::insertBudget(Budget({.id = "b", .category = "Fuel", .monthlyLimit = 60, .currency = "USD",
                                              .rolloverAmount = 12.5, .isEnvelopeBudget = true})));
  const auto budgets = await(DatabaseService::getBudgets());
  ASSERT_EQ(1u, budgets.size());
  EXPECT_EQ("Fuel", budgets[0].category());
  EXPECT_EQ("USD", budgets[0].currency());
  EXPECT_DOUBLE_EQ(12.5, budgets[0].rolloverAmount());
  EXPECT_TRUE(budgets[0].isEnvelopeBudget());
}

}  // namespace
}  // namespace vandrelle::testkit
