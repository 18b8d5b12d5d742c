/*
 * Holds the fixed records of the screen tour and writes them into a screen world. Helper functions
 * build each list, tourStore assembles them once into a function-local static, and accountOfType
 * picks an account by type. seedTourStore writes accounts, transactions and holdings through the
 * world, and budgets, goals and recurring series through DatabaseService, waiting for each write.
 */
#include "tests/app/shell/screen_tour_store.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

// Five accounts of five different types with one-letter ids that tour stops, transactions (c) and
// holdings (b) refer to; the brokerage sets no balance and the credit card's is negative.
std::vector<Account> tourAccounts() {
  return {
      Account({.id = "c", .name = "Everyday checking", .type = "checking", .balance = 2450.8, .currency = "EUR",
               .institution = "Northbank"}),
      Account({.id = "s", .name = "Rainy-day savings", .type = "savings", .balance = 12000, .currency = "USD",
               .institution = "Northbank"}),
      Account({.id = "b", .name = "Brokerage", .type = "broker", .currency = "EUR", .institution = "Tradewell",
               .assetClass = "equity"}),
      Account({.id = "e", .name = "Flat in Lisbon", .type = "equity", .balance = 310000, .currency = "EUR",
               .assetClass = "equity"}),
      Account({.id = "l", .name = "Credit card", .type = "line_of_credit", .balance = -640.25, .currency = "GBP",
               .institution = "Cardly", .assetClass = "debt"}),
  };
}

// Six months of a salary and spending in five categories, on the checking account.
std::vector<Transaction> tourTransactions() {
  struct Spend {
    const char* category;
    double amount;
  };
  const Spend spending[] = {{"Groceries", 320}, {"Restaurants and Bars", 145.5}, {"Transportation", 88},
                            {"Entertainment", 35}, {"Housing and Utilities", 1200}};
  std::vector<Transaction> rows;
  for (int month = 0; month < 6; ++month) {
    // Month 0 falls on 10 December 2026; each later month falls on the 12th of the month before,
    // back to July 2026.
    const LocalDateTime day = localDate(2026, 12 - month, month == 0 ? 10 : 12);
    const std::string tag = std::to_string(month);
    // Each month gets one salary of 3200 on the checking account plus five spends, 36 rows in all.
    rows.push_back(ScreenWorld::transaction("salary" + tag, "c", 3200, true, "Salary", "EUR", day));
    int i = 0;
    for (const auto& [category, amount] : spending)
      rows.push_back(ScreenWorld::transaction("spend" + tag + "_" + std::to_string(i++), "c",
                                              amount * (1 + 0.1 * month), false, category, "EUR", day));
  }
  return rows;
}

std::vector<SavingsGoal> tourGoals() {
  // The car goal holds 4250.6 of 12000 and is due 240 days after ScreenWorld::kNow; the emergency
  // fund holds 5200 of 5000, already past its target.
  return {
      SavingsGoal({.id = "car", .name = "Car", .targetAmount = 12000, .currentAmount = 4250.6,
                   .targetDate = ScreenWorld::kNow + std::chrono::days(240), .colorValue = 0xFF8B5A2B}),
      SavingsGoal({.id = "fund", .name = "Emergency Fund", .targetAmount = 5000, .currentAmount = 5200,
                   .colorValue = 0xFF7B1FA2}),
  };
}

std::vector<RecurringTransaction> tourSeries() {
  const auto of = [](const char* id, const char* description, const char* category, double amount, bool isIncome,
                     const char* frequency, LocalDateTime first, bool active) {
    return RecurringTransaction({.id = id, .accountId = "c", .amount = amount, .description = description,
                                 .category = category, .isIncome = isIncome, .currency = "EUR",
                                 .frequency = frequency, .nextDate = first, .isActive = active});
  };
  // All three series are monthly on account c in euros; salary and rent are active, the Netflix
  // series is not.
  return {of("rs", "Salary", "Salary", 3200, true, "monthly", localDate(2026, 12, 25), true),
          of("rr", "Rent", "Housing and Utilities", 1200, false, "monthly", localDate(2027, 1, 5), true),
          of("rn", "Netflix", "Subscriptions", 12.5, false, "monthly", localDate(2026, 12, 20), false)};
}

std::vector<InvestmentHolding> tourHoldings() {
  // Two holdings on the brokerage b: 40 units at 110, worth 4400 against a cost basis of 4000, and
  // 12 bond units at 98.5, worth 1182 against 1150, the second without a symbol.
  return {InvestmentHolding({.id = "etf", .accountId = "b", .symbol = "VWCE", .name = "World ETF",
                             .assetClass = "etf", .units = 40, .price = 110, .currency = "EUR", .costBasis = 4000,
                             .acquisitionDate = localDate(2025, 3, 1)}),
          InvestmentHolding({.id = "bond", .accountId = "b", .name = "Euro bonds", .assetClass = "bond",
                             .units = 12, .price = 98.5, .currency = "EUR", .costBasis = 1150,
                             .acquisitionDate = localDate(2025, 9, 1)})};
}

}  // namespace

const Account& TourStore::accountOfType(const std::string& type) const {
  // Returns the first account whose type matches, e.g. "broker" gives b; a type no account has
  // throws runtime_error naming it.
  for (const auto& account : accounts)
    if (account.type() == type) return account;
  throw std::runtime_error("the tour's store holds no " + type + " account");
}

const TourStore& tourStore() {
  // Built once on the first call; Groceries' limit of 400 lies above month 0's 320, while
  // Restaurants and Bars' 120 lies below its 145.5.
  static const TourStore store{.accounts = tourAccounts(),
                               .transactions = tourTransactions(),
                               .budgets = {Budget({.id = "bg", .category = "Groceries", .monthlyLimit = 400}),
                                           Budget({.id = "br", .category = "Restaurants and Bars", .monthlyLimit = 120}),
                                           Budget({.id = "bt", .category = "Transportation", .monthlyLimit = 300})},
                               .goals = tourGoals(),
                               .series = tourSeries(),
                               .holdings = tourHoldings()};
  return store;
}

void seedTourStore(ScreenWorld& world) {
  const TourStore& store = tourStore();
  // Accounts are written first, before the transactions and holdings whose accountId refers to
  // them.
  for (const auto& account : store.accounts) world.seedAccount(account);
  world.seedTransactions(store.transactions);
  for (const auto& holding : store.holdings) world.seedHolding(holding);
  // Each DatabaseService insert is waited for before the next one starts.
  for (const auto& budget : store.budgets) pumpWait(DatabaseService::insertBudget(budget));
  for (const auto& goal : store.goals) pumpWait(DatabaseService::insertSavingsGoal(goal));
  for (const auto& series : store.series) pumpWait(DatabaseService::insertRecurringTransaction(series));
}

}  // namespace vandrelle::testkit
