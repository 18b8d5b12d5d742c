/*
 * Defines the shared providers: state holders, stream mirrors of the database service's watch
 * queries, and computed report values. A computed provider watches a change trigger and returns a
 * computation that the coalescing provider runs only after afterLedgerNotifications completes, so
 * several triggers and invalidations arriving together produce one computation. invalidateAll and
 * rebuildPreferenceLists re-run the data providers and the preference-backed lists.
 */
#include "app/providers/providers.h"

#include "app/providers/asset_class_provider.h"
#include "app/providers/category_provider.h"
#include "app/providers/category_totals_windows.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/ledger_change_providers.h"
#include "app/providers/starred_currencies_provider.h"
#include "app/services/ledger/database_service.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// Each notifier starts from its own build value and is created on first use.
const NotifierProvider<CurrentIndexNotifier> currentIndexProvider;
const NotifierProvider<BudgetingTabNotifier> budgetingTabProvider;
const NotifierProvider<SelectedAccountNotifier> selectedAccountIdProvider;
const NotifierProvider<NetWorthFilterNotifier> netWorthFilterProvider;
const NotifierProvider<ThemeModeNotifier> themeModeProvider;

const StreamProvider<std::vector<Account>> accountsProvider([](Ref&) { return DatabaseService::watchAccounts(); });

// The filters become a query, capped at kFirstListedRows so the first page loads quickly; the key
// streams below read the whole list.
const ReleasingStreamProviderFamily<std::vector<Transaction>, TransactionFilters> firstTransactionsProvider(
    kUnwatchedListRelease, [](Ref&, const TransactionFilters& filters) {
      auto query = filters.toQuery();
      query.limit = kFirstListedRows;
      return DatabaseService::watchTransactions(query);
    });

const ReleasingStreamProviderFamily<std::vector<Transaction>, std::string> firstAccountTransactionsProvider(
    kUnwatchedListRelease, [](Ref&, const std::string& accountId) {
      return DatabaseService::watchTransactions({.accountId = accountId, .limit = kFirstListedRows});
    });

const ReleasingStreamProviderFamily<TransactionKeys, std::string> accountTransactionKeysProvider(
    kUnwatchedListRelease,
    [](Ref&, const std::string& accountId) { return DatabaseService::watchTransactionKeys({.accountId = accountId}); });

const ReleasingStreamProviderFamily<TransactionKeys, TransactionFilters> transactionKeysProvider(
    kUnwatchedListRelease,
    [](Ref&, const TransactionFilters& filters) { return DatabaseService::watchTransactionKeys(filters.toQuery()); });

// A limit of five gives the home page's newest rows across every account.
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

namespace {

using ReportRows = std::vector<ReportRow>;

// The watch must happen while the provider builds, so a trigger element rebuilds it; the returned
// closure runs later. Clock::now is therefore read when the computation runs, not when the trigger
// fired, so the month windows follow the current date.
CoalescedFutureElement<CategoryTotals>::Computation categoryTotalsAfterChanges(Ref& ref,
                                                                                CategoryTotalsReport report) {
  ref.watch(transactionsChangedProvider);
  return [report = std::move(report)] { return categoryTotalsOverWindows(report, Clock::now()); };
}

}  // namespace

// Both category providers share this helper and differ only in the report function they pass.
const CoalescedFutureProvider<CategoryTotals> spendingByCategoryProvider(
    [](Ref& ref) { return categoryTotalsAfterChanges(ref, &DatabaseService::getSpendingByCategory); },
    &afterLedgerNotifications);

const CoalescedFutureProvider<CategoryTotals> incomeByCategoryProvider(
    [](Ref& ref) { return categoryTotalsAfterChanges(ref, &DatabaseService::getIncomeByCategory); },
    &afterLedgerNotifications);

const CoalescedFutureProvider<ReportRows> monthlyCashFlowProvider(
    [](Ref& ref) -> CoalescedFutureElement<ReportRows>::Computation {
      ref.watch(netWorthInputsChangedProvider);
      // A filter that differs only in its label compares equal, so changing just the caption
      // neither rebuilds nor recomputes the series.
      const NetWorthFilter filter = ref.watch(netWorthFilterProvider);
      return [filter] {
        // With no type list, an empty vector is passed alongside the optional account id.
        return DatabaseService::getMonthlyCashFlow(filter.accountId(), filter.accountTypes().value_or(std::vector<std::string>{}));
      };
    },
    &afterLedgerNotifications);

// Keyed by account id, this family ignores the net-worth filter and reruns only on its trigger or
// an explicit invalidation.
const CoalescedFutureProviderFamily<ReportRows, std::string> monthlyCashFlowForAccountProvider(
    [](Ref& ref, const std::string& accountId) -> CoalescedFutureElement<ReportRows>::Computation {
      ref.watch(netWorthInputsChangedProvider);
      return [accountId] { return DatabaseService::getMonthlyCashFlow(accountId); };
    },
    &afterLedgerNotifications);

const CoalescedFutureProvider<ReportRows> monthlyReportProvider(
    [](Ref& ref) -> CoalescedFutureElement<ReportRows>::Computation {
      ref.watch(transactionsChangedProvider);
      return [] { return DatabaseService::getMonthlyReport(); };
    },
    &afterLedgerNotifications);

// Invalidating a provider that has never been used leaves it unused. Dependents of the invalidated
// providers rebuild on their own; the per-account series depends only on a trigger, so it must be
// listed.
void invalidateAll(ProviderContainer& container) {
  container.invalidate(accountsProvider);
  container.invalidate(recentTransactionsProvider);
  container.invalidate(firstTransactionsProvider);
  container.invalidate(firstAccountTransactionsProvider);
  container.invalidate(accountTransactionKeysProvider);
  container.invalidate(transactionKeysProvider);
  container.invalidate(netWorthProvider);
  container.invalidate(spendingByCategoryProvider);
  container.invalidate(incomeByCategoryProvider);
  container.invalidate(monthlyCashFlowProvider);
  container.invalidate(budgetsProvider);
  container.invalidate(recurringTransactionsProvider);
  container.invalidate(savingsGoalsProvider);
  container.invalidate(monthlyReportProvider);
  container.invalidate(investmentHoldingsProvider);
  // What watched the invalidated providers follows; the per-account series
  // watch a trigger instead, so they are named here.
  container.invalidate(monthlyCashFlowForAccountProvider);
}

// Each notifier's build reads its preference again, so an in-memory value whose preference was
// removed goes back to the stored or default value.
void rebuildPreferenceLists(ProviderContainer& container) {
  container.invalidate(categoriesProvider);
  container.invalidate(assetClassesProvider);
  container.invalidate(starredCurrenciesProvider);
  container.invalidate(baseCurrencyProvider);
}

}  // namespace vandrelle
