#include "app/providers/providers.h"

#include "app/services/ledger/database_service.h"

namespace vandrelle {

const NotifierProvider<CurrentIndexNotifier> currentIndexProvider;
const NotifierProvider<BudgetingTabNotifier> budgetingTabProvider;
const NotifierProvider<SelectedAccountNotifier> selectedAccountIdProvider;
const NotifierProvider<NetWorthFilterNotifier> netWorthFilterProvider;
const NotifierProvider<ThemeModeNotifier> themeModeProvider;

const StreamProvider<std::vector<Account>> accountsProvider([](Ref&) { return DatabaseService::watchAccounts(); });

const ReleasingStreamProviderFamily<std::vector<Transaction>, TransactionFilters> transactionsProvider(
    kUnwatchedListRelease,
    [](Ref&, const TransactionFilters& filters) { return DatabaseService::watchTransactions(filters.toQuery()); });

const ReleasingStreamProviderFamily<std::vector<Transaction>, std::string> accountTransactionsProvider(
    kUnwatchedListRelease,
    [](Ref&, const std::string& accountId) { return DatabaseService::watchTransactions({.accountId = accountId}); });

const StreamProvider<std::vector<Transaction>> recentTransactionsProvider(
    [](Ref&) { return DatabaseService::watchTransactions({.limit = 5}); });

const StreamProvider<double> netWorthProvider([](Ref&) { return DatabaseService::watchTotalNetWorth(); });

const StreamProvider<std::vector<InvestmentHolding>> investmentHoldingsProvider(
    [](Ref&) { return DatabaseService::watchInvestmentHoldings(); });

const StreamProvider<std::vector<Budget>> budgetsProvider([](Ref&) { return DatabaseService::watchBudgets(); });

const StreamProvider<std::vector<SavingsGoal>> savingsGoalsProvider(
    [](Ref&) { return DatabaseService::watchSavingsGoals(); });

const StreamProvider<std::vector<RecurringTransaction>> recurringTransactionsProvider(
    [](Ref&) { return DatabaseService::watchRecurringTransactions(); });

const StreamProvider<std::map<std::string, int>> accountCountsProvider(
    [](Ref&) { return DatabaseService::watchAccountCounts(); });

const StreamProvider<std::map<std::string, int>> categoryCountsProvider(
    [](Ref&) { return DatabaseService::watchCategoryCounts(); });

}  // namespace vandrelle
