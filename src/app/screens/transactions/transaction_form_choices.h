#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/models/investment_holding.h"

namespace vandrelle {

// What the transaction sheets offer and preselect, apart from any widget.
//
// Threads: any.
namespace transaction_form {

inline constexpr char kTransfers[] = "Transfers";
inline constexpr char kDebtRepayment[] = "Debt Repayment";
inline constexpr char kUncategorized[] = "Uncategorized";

// The accounts a transaction may be booked on: all but brokerage ones
// ("broker", "investment", any letter case), in list order.
std::vector<Account> offeredAccounts(const std::vector<Account>& accounts);
// The categories of one kind that are not investments, in list order.
std::vector<Category> offeredCategories(const std::vector<Category>& categories, bool isIncome);
// The accounts a transfer may go to: checking, savings and brokerage
// accounts other than the source, in list order.
std::vector<Account> receivingAccounts(const std::vector<Account>& accounts, const std::string& sourceId);
// The debts among the holdings, each id once (its first occurrence).
std::vector<InvestmentHolding> debts(const std::vector<InvestmentHolding>& holdings);

// The add sheet's account: `preferred` when offered, else `stored` when
// offered, else the first offered one. `offered` must not be empty.
std::string openingAccountId(const std::vector<Account>& offered, const std::optional<std::string>& preferred,
                             const std::optional<std::string>& stored);
// The add sheet's category: the stored name when an expense category has it,
// else the first offered expense category, else "Uncategorized".
std::string openingCategory(const std::vector<Category>& categories, const std::optional<std::string>& stored);

const Account* findAccount(const std::vector<Account>& accounts, const std::string& id);
std::vector<std::string> accountNames(const std::vector<Account>& accounts);
std::vector<std::string> categoryNames(const std::vector<Category>& categories);
// Position of the category named `name`.
std::optional<std::size_t> positionOfCategory(const std::vector<Category>& categories, const std::string& name);

// Position of the record (account, holding) whose id is `id`.
template <class Record>
std::optional<std::size_t> positionOfId(const std::vector<Record>& records, const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].id() == *id) return i;
  return std::nullopt;
}

}  // namespace transaction_form
}  // namespace vandrelle
