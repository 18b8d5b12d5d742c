#pragma once

#include "app/database/app_database.h"

namespace vandrelle {

// The ten lists of the full-state document, each a table of the store under
// its member name. The document writes them in the order of
// forEachListInDocumentOrder; a restore fills them in the order of
// forEachListInRestoreOrder (owners before what refers to them).
//
// `visit(key, table)` is called once per list; `table` is the concrete table
// (AccountsTable, ...), so the visitor sees its row type.
//
// Threads: any.
namespace full_state_lists {

inline constexpr char kAccounts[] = "accounts";
inline constexpr char kTransactions[] = "transactions";
inline constexpr char kBudgets[] = "budgets";
inline constexpr char kRecurringTransactions[] = "recurringTransactions";
inline constexpr char kSavingsGoals[] = "savingsGoals";
inline constexpr char kLinkedAccounts[] = "linkedAccounts";
inline constexpr char kInvestmentHoldings[] = "investmentHoldings";
inline constexpr char kAccountSnapshots[] = "accountSnapshots";
inline constexpr char kHoldingSnapshots[] = "holdingSnapshots";
inline constexpr char kAssetPriceCache[] = "assetPriceCache";

}  // namespace full_state_lists

template <class Visit>
void forEachListInDocumentOrder(Visit&& visit) {
  namespace lists = full_state_lists;
  visit(lists::kAccounts, AccountsTable::instance());
  visit(lists::kTransactions, TransactionsTable::instance());
  visit(lists::kBudgets, BudgetsTable::instance());
  visit(lists::kRecurringTransactions, RecurringTransactionsTable::instance());
  visit(lists::kSavingsGoals, SavingsGoalsTable::instance());
  visit(lists::kLinkedAccounts, LinkedAccountsTable::instance());
  visit(lists::kInvestmentHoldings, InvestmentHoldingsTable::instance());
  visit(lists::kAccountSnapshots, AccountSnapshotsTable::instance());
  visit(lists::kHoldingSnapshots, HoldingSnapshotsTable::instance());
  visit(lists::kAssetPriceCache, AssetPriceCacheTable::instance());
}

template <class Visit>
void forEachListInRestoreOrder(Visit&& visit) {
  namespace lists = full_state_lists;
  visit(lists::kAccounts, AccountsTable::instance());
  visit(lists::kBudgets, BudgetsTable::instance());
  visit(lists::kSavingsGoals, SavingsGoalsTable::instance());
  visit(lists::kTransactions, TransactionsTable::instance());
  visit(lists::kRecurringTransactions, RecurringTransactionsTable::instance());
  visit(lists::kLinkedAccounts, LinkedAccountsTable::instance());
  visit(lists::kInvestmentHoldings, InvestmentHoldingsTable::instance());
  visit(lists::kAccountSnapshots, AccountSnapshotsTable::instance());
  visit(lists::kHoldingSnapshots, HoldingSnapshotsTable::instance());
  visit(lists::kAssetPriceCache, AssetPriceCacheTable::instance());
}

}  // namespace vandrelle
