#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/budget.h"
#include "app/models/investment_holding.h"
#include "app/models/recurring_transaction.h"
#include "app/models/savings_goal.h"
#include "app/models/transaction.h"
#include "app/providers/coalesced_future_provider.h"
#include "app/providers/net_worth_filter.h"
#include "app/providers/releasing_stream_provider.h"
#include "app/providers/screen_state_notifiers.h"
#include "app/providers/theme_mode_notifier.h"
#include "app/providers/transaction_filters.h"
#include "app/services/ledger/report_rows.h"
#include "app/services/ledger/transaction_query.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_container.h"
#include "platform/state/stream_provider.h"

namespace vandrelle {

// The application's shared state, under the one container at the root of the
// interface: state holders for navigation and user choices, mirrors of the
// ledger's query streams, and values computed from its reports. The base
// currency and rates, the starred currencies and the two catalogues have
// modules of their own (exchange_rate_provider.h, starred_currencies_provider.h,
// category_provider.h, asset_class_provider.h).
//
// Every provider is made on first use and lives as long as the container,
// except the members of the transaction list families (the newest rows and
// the keys of a filtered or an account's list): a member nobody has watched
// for kUnwatchedListRelease lets its value go and runs afresh when watched
// again.
//
// Threads: main loop only.

// State holders.
extern const NotifierProvider<CurrentIndexNotifier> currentIndexProvider;
extern const NotifierProvider<BudgetingTabNotifier> budgetingTabProvider;
extern const NotifierProvider<SelectedAccountNotifier> selectedAccountIdProvider;
extern const NotifierProvider<NetWorthFilterNotifier> netWorthFilterProvider;
extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

// Mirrors of the ledger's streams.
inline constexpr std::chrono::seconds kUnwatchedListRelease{30};
extern const StreamProvider<std::vector<Account>> accountsProvider;
// The newest kFirstListedRows of a filtered list and of an account's list,
// which a large ledger reads in a fraction of the time the whole lists
// take: what a list shows until the keys of its whole list have come
// (keyed_transaction_list.h).
inline constexpr int kFirstListedRows = 100;
extern const ReleasingStreamProviderFamily<std::vector<Transaction>, TransactionFilters> firstTransactionsProvider;
extern const ReleasingStreamProviderFamily<std::vector<Transaction>, std::string> firstAccountTransactionsProvider;
// The keys of an account's whole list, in its order, again after every
// change of the transactions: what the account page holds, reading the rows
// it shows in windows (transaction_windows.h).
extern const ReleasingStreamProviderFamily<TransactionKeys, std::string> accountTransactionKeysProvider;
// The same for a filtered list: what the Transactions tab holds.
extern const ReleasingStreamProviderFamily<TransactionKeys, TransactionFilters> transactionKeysProvider;
// The five newest transactions of all accounts.
extern const StreamProvider<std::vector<Transaction>> recentTransactionsProvider;
// The plain sum of the balances, each in its own currency.
extern const StreamProvider<double> netWorthProvider;
extern const StreamProvider<std::vector<InvestmentHolding>> investmentHoldingsProvider;
extern const StreamProvider<std::vector<Budget>> budgetsProvider;
extern const StreamProvider<std::vector<SavingsGoal>> savingsGoalsProvider;
extern const StreamProvider<std::vector<RecurringTransaction>> recurringTransactionsProvider;
// Transactions per account id and per category name.
extern const StreamProvider<std::map<std::string, int>> accountCountsProvider;
extern const StreamProvider<std::map<std::string, int>> categoryCountsProvider;

// Values computed from the ledger's reports, in the base currency. They
// compute again after a committed change of the tables they read (the
// transactions table; for the net-worth series also accounts, holdings and
// holding snapshots) and on `invalidateAll`, never by loading the transaction
// lists; changes and invalidations that arrive together are one computation.
// A change of the base currency alone computes nothing.
//
// Category totals of the current month, else of the month before, else of the
// seven months ending with the current one (category_totals_windows.h).
extern const CoalescedFutureProvider<CategoryTotals> spendingByCategoryProvider;
extern const CoalescedFutureProvider<CategoryTotals> incomeByCategoryProvider;
// The monthly net-worth series of the accounts `netWorthFilterProvider` selects.
extern const CoalescedFutureProvider<std::vector<ReportRow>> monthlyCashFlowProvider;
extern const CoalescedFutureProviderFamily<std::vector<ReportRow>, std::string> monthlyCashFlowForAccountProvider;
// Income and expenses of the current month and the eleven before it.
extern const CoalescedFutureProvider<std::vector<ReportRow>> monthlyReportProvider;

// Makes the data providers compute again after a write, a restore or an
// import: the accounts, every transaction list, the net-worth total, the
// category totals, the net-worth series (the per-account ones follow), the
// budgets, recurring series, savings goals, the twelve-month report and the
// holdings. The state holders, the two count maps and the rate maps keep
// their values. Providers not yet used stay unused.
void invalidateAll(ProviderContainer& container);

// The notifiers that hold lists read from preferences (categories, asset
// classes, starred currencies, the base currency) build again, after the
// preferences were removed behind them.
void rebuildPreferenceLists(ProviderContainer& container);

}  // namespace vandrelle
