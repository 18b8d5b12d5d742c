/*
 * Sums accounts and holdings by key for one donut. Holdings are added first, then every account
 * that no holding names. Each amount is converted to the display currency by DisplayConversion and
 * added to KeyedSums, which keeps keys in the order first seen. The groups are then stably sorted
 * largest first, and the share base and printed total are summed from them.
 */
#include "app/widgets/charts/allocation_grouping.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/models/asset_class.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

// Substrings that mark a holding's lower-cased class as debt in isDebtHolding.
constexpr std::string_view kDebtWords[] = {"mortgage", "loan", "debt"};
// Lower-cased account types that count as debts whatever their sign.
constexpr std::string_view kDebtAccountTypes[] = {"line_of_credit", "loan", "mortgage", "credit_card"};

// Sums in the order keys were first added.
class KeyedSums {
 public:
  // A new key gets the next slot, groups_.size(). For example, add("cash", 5), add("bond", 3),
  // add("cash", 2) gives [cash 7, bond 3].
  void add(const std::string& key, double amount) {
    const auto [found, added] = positions_.try_emplace(key, groups_.size());
    if (added) groups_.push_back({key, 0});
    groups_[found->second].amount += amount;
  }
  // Moves the groups out; called once, at the end of groupAllocation.
  std::vector<AllocationGroup> take() { return std::move(groups_); }

 private:
  std::vector<AllocationGroup> groups_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// `amount` in the display currency; none when its currency has no usable rate.
class DisplayConversion {
 public:
  // Keeps references, so it must not outlive the currency and rates it is given; groupAllocation
  // uses it only within its own call.
  DisplayConversion(const std::string& displayCurrency, const ExchangeRates& rates)
      : displayCurrency_(displayCurrency), rates_(rates) {}

  std::optional<double> operator()(double amount, const std::string& currency) const {
    // The display currency passes unchanged even when it has no rate entry.
    if (currency == displayCurrency_) return amount;
    const auto rate = rates_.find(currency);
    // The negated test rejects 0, negative rates and NaN. For example, 100 with a rate of 1.25
    // becomes 80.
    if (rate == rates_.end() || !(rate->second > 0)) return std::nullopt;
    return amount / rate->second;
  }

 private:
  const std::string& displayCurrency_;
  const ExchangeRates& rates_;
};

bool isOneOf(std::string_view text, const auto& words) {
  return std::find(std::begin(words), std::end(words), text) != std::end(words);
}

void addHoldings(AllocationSide side, const std::vector<InvestmentHolding>& holdings,
                 const DisplayConversion& convert, KeyedSums& sums) {
  for (const InvestmentHolding& holding : holdings) {
    const double value = holding.units() * holding.price();
    // Exactly 0 is skipped, but a negative asset value is kept with its sign.
    if (value == 0) continue;
    // A debt holding goes only to the debts side, and any other holding only to the assets side.
    if (isDebtHolding(holding) != (side == AllocationSide::kDebts)) continue;
    const std::optional<double> converted = convert(value, holding.currency());
    if (!converted) continue;
    sums.add(toLowerCase(holding.assetClass()), side == AllocationSide::kDebts ? std::abs(*converted) : *converted);
  }
}

void addAssetAccount(const Account& account, const DisplayConversion& convert, KeyedSums& sums) {
  // The negated test also drops a NaN balance.
  if (!(account.balance() > 0)) return;
  const std::optional<double> converted = convert(account.balance(), account.currency());
  if (!converted) return;
  // The type is compared exactly as stored here, without lower-casing.
  sums.add(account.type() == "line_of_credit" ? "debt" : "cash", *converted);
}

void addDebtAccount(const Account& account, const DisplayConversion& convert, KeyedSums& sums) {
  const std::string type = toLowerCase(account.type());
  // The lower-cased type decides the debt types, but the "checking" and "broker" tests below use
  // the raw type. For example, checking at -200 becomes overdraft 200, and savings at -50 goes
  // under "savings" with 50.
  if (!isOneOf(type, kDebtAccountTypes) && !(account.balance() < 0)) return;
  const std::optional<double> converted = convert(account.balance(), account.currency());
  if (!converted || *converted == 0) return;
  if (account.type() == "checking" && account.balance() < 0) {
    sums.add("overdraft", std::abs(*converted));
  } else if (account.type() == "broker") {
    // A broker account that is not negative is left out entirely.
    if (*converted < 0) sums.add("margin_debt", std::abs(*converted));
  } else {
    sums.add(type, std::abs(*converted));
  }
}

void sortLargestFirst(AllocationSide side, std::vector<AllocationGroup>& groups) {
  const auto size = [side](const AllocationGroup& group) {
    // Debt amounts are never negative, so they are compared as they are; asset amounts are
    // compared by their absolute value.
    return side == AllocationSide::kAssets ? std::abs(group.amount) : group.amount;
  };
  // stable_sort keeps the first-seen order among keys of equal size.
  std::stable_sort(groups.begin(), groups.end(),
                   [&](const AllocationGroup& a, const AllocationGroup& b) { return size(a) > size(b); });
}

}  // namespace

double AllocationGrouping::percentOf(const AllocationGroup& group) const {
  // For example, a group of -500 over a base of 6000 gives about 8.33.
  return shareBase > 0 ? std::abs(group.amount) / shareBase * 100 : 0;
}

bool isDebtHolding(const InvestmentHolding& holding) {
  // The lookup uses the class exactly as stored; the word test uses its lower-cased form. For
  // example, "Student Loan" matches "loan".
  if (AssetClass::getById(holding.assetClass()).isLiability()) return true;
  const std::string lower = toLowerCase(holding.assetClass());
  return std::any_of(std::begin(kDebtWords), std::end(kDebtWords),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

AllocationGrouping groupAllocation(AllocationSide side, const std::vector<Account>& accounts,
                                   const std::vector<InvestmentHolding>& holdings, const std::string& displayCurrency,
                                   const ExchangeRates& rates) {
  const DisplayConversion convert(displayCurrency, rates);
  KeyedSums sums;
  addHoldings(side, holdings, convert, sums);
  std::unordered_set<std::string_view> accountsWithHoldings;
  // Every holding counts here, so an account is skipped even when all its holdings were left out
  // above (zero value, other side or no rate).
  for (const InvestmentHolding& holding : holdings) accountsWithHoldings.insert(holding.accountId());
  for (const Account& account : accounts) {
    if (accountsWithHoldings.contains(account.id())) continue;
    if (side == AllocationSide::kAssets) {
      addAssetAccount(account, convert, sums);
    } else {
      addDebtAccount(account, convert, sums);
    }
  }

  AllocationGrouping grouping;
  grouping.groups = sums.take();
  sortLargestFirst(side, grouping.groups);
  for (const AllocationGroup& group : grouping.groups) {
    // For example, assets of 6000 and -500 give a share base of 6500 and a printed total of 5500.
    grouping.shareBase += side == AllocationSide::kAssets ? std::abs(group.amount) : group.amount;
    grouping.printedTotal += group.amount;
  }
  return grouping;
}

}  // namespace vandrelle
