/*
 * Averages a range of months into one record per group. GroupSums keeps, for each group name the
 * variant gives, the first record met and a running sum of amounts converted by averagingAmount;
 * each first record and its sum divided by the month count then go back to the variant to build
 * the averaged record. Accounts and holdings sum in separate GroupSums.
 */
#include "app/widgets/charts/history_averaging.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vandrelle {
namespace {

// Sums per group, remembering each group's first record.
template <class Record>
class GroupSums {
 public:
  void add(std::string group, const Record& record, double amount) {
    // The new group's index is its position in groups_, so groups keep the order they were first
    // met; a repeated name adds to the existing sum and keeps its first record.
    const auto [it, inserted] = indexOf_.try_emplace(std::move(group), groups_.size());
    if (inserted) groups_.push_back({record, 0.0});
    groups_[it->second].sum += amount;
  }

  template <class Build>
  std::vector<Record> averaged(double count, Build build) const {
    std::vector<Record> records;
    records.reserve(groups_.size());
    // Divides by the caller's count, not by how often the group appeared: 300 and 600 over three
    // months give 300.
    for (const auto& group : groups_) records.push_back(build(group.first, group.sum / count));
    return records;
  }

 private:
  struct Group {
    Record first;
    double sum;
  };
  std::unordered_map<std::string, std::size_t> indexOf_;
  std::vector<Group> groups_;
};

// The ids of the accounts that `variant` counts only through their holdings
// in `month`; none unless it asks for that.
std::unordered_set<std::string_view> accountsCountedThroughHoldings(const MonthPositions& month,
                                                                    const HistoryVariant& variant) {
  std::unordered_set<std::string_view> ids;
  if (!variant.countsAccountsThroughHoldings()) return ids;
  for (const auto& holding : month.holdings) ids.insert(holding.accountId());
  return ids;
}

}  // namespace

double averagingAmount(double amount, const std::string& currency, const std::string& displayCurrency,
                       const ExchangeRates& rates) {
  if (currency == displayCurrency) return amount;
  const auto rate = rates.find(currency);
  // A missing rate, or one at or below 0, leaves the amount as given; otherwise 100 at rate 2
  // becomes 50.
  return rate != rates.end() && rate->second > 0 ? amount / rate->second : amount;
}

HistoryPositions averageHistoryPositions(const std::vector<MonthPositions>& months, const HistoryVariant& variant,
                                         const std::string& displayCurrency, const ExchangeRates& rates,
                                         LocalDateTime now) {
  // Returns before the month count could be 0 in the division below.
  if (months.empty()) return {};
  GroupSums<Account> accounts;
  GroupSums<InvestmentHolding> holdings;
  for (const auto& month : months) {
    const auto throughHoldings = accountsCountedThroughHoldings(month, variant);
    for (const auto& account : month.accounts) {
      // An account skipped here is still counted through its holdings in the loop below.
      if (throughHoldings.contains(account.id())) continue;
      accounts.add(variant.accountGroup(account), account,
                   averagingAmount(account.balance(), account.currency(), displayCurrency, rates));
    }
    for (const auto& holding : month.holdings)
      holdings.add(variant.holdingGroup(holding), holding,
                   averagingAmount(holding.units() * holding.price(), holding.currency(), displayCurrency, rates));
  }
  const AveragedRecordStamp stamp{displayCurrency, now};
  const auto count = static_cast<double>(months.size());
  return {
      accounts.averaged(count, [&](const Account& first, double average) {
        return variant.averagedAccount(first, average, stamp);
      }),
      holdings.averaged(count, [&](const InvestmentHolding& first, double average) {
        return variant.averagedHolding(first, average, stamp);
      }),
  };
}

}  // namespace vandrelle
