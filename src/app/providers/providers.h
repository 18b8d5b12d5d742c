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
#include "app/providers/net_worth_filter.h"
#include "app/providers/releasing_stream_provider.h"
#include "app/providers/screen_state_notifiers.h"
#include "app/providers/theme_mode_notifier.h"
#include "app/providers/transaction_filters.h"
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
// except the rows of the filtered transaction lists (`transactionsProvider`,
// `accountTransactionsProvider`): a member nobody has watched for
// kUnwatchedListRelease lets them go and runs afresh when watched again.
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
extern const ReleasingStreamProviderFamily<std::vector<Transaction>, TransactionFilters> transactionsProvider;
extern const ReleasingStreamProviderFamily<std::vector<Transaction>, std::string> accountTransactionsProvider;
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

}  // namespace vandrelle
