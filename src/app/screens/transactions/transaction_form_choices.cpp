/*
 * Filters and lookups over account, category and holding lists that the sheets use to decide what
 * to offer and preselect. Each filter keeps input order and copies the matching records. Account
 * types are compared as whole strings after ASCII lower-casing.
 */
#include "app/screens/transactions/transaction_form_choices.h"

#include <algorithm>
#include <set>

#include "platform/text/ascii.h"

namespace vandrelle::transaction_form {
namespace {

// For example, "Broker" lowers to "broker" and matches, while "Brokerage" does not.
bool typeIsOneOf(const Account& account, std::initializer_list<const char*> types) {
  const std::string type = asciiLowerCase(account.type());
  return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; });
}

// An absent id is never offered.
bool isOffered(const std::vector<Account>& offered, const std::optional<std::string>& id) {
  return id && findAccount(offered, *id) != nullptr;
}

}  // namespace

std::vector<Account> offeredAccounts(const std::vector<Account>& accounts) {
  std::vector<Account> offered;
  for (const auto& account : accounts)
    if (!typeIsOneOf(account, {"broker", "investment"})) offered.push_back(account);
  return offered;
}

std::vector<Category> offeredCategories(const std::vector<Category>& categories, bool isIncome) {
  std::vector<Category> offered;
  for (const auto& category : categories)
    if (!category.isInvestment() && category.isIncome() == isIncome) offered.push_back(category);
  return offered;
}

std::vector<Account> receivingAccounts(const std::vector<Account>& accounts, const std::string& sourceId) {
  std::vector<Account> receiving;
  // Only checking, savings and broker types qualify, so an "investment" account never receives a
  // transfer.
  for (const auto& account : accounts)
    if (account.id() != sourceId && typeIsOneOf(account, {"checking", "savings", "broker"}))
      receiving.push_back(account);
  return receiving;
}

std::vector<InvestmentHolding> debts(const std::vector<InvestmentHolding>& holdings) {
  std::vector<InvestmentHolding> found;
  std::set<std::string> seen;
  for (const auto& holding : holdings)
    if (holding.isLiability() && seen.insert(holding.id()).second) found.push_back(holding);
  return found;
}

std::string openingAccountId(const std::vector<Account>& offered, const std::optional<std::string>& preferred,
                             const std::optional<std::string>& stored) {
  if (isOffered(offered, preferred)) return *preferred;
  if (isOffered(offered, stored)) return *stored;
  // front() on an empty vector is undefined behaviour, hence the rule that `offered` is not empty.
  return offered.front().id();
}

std::string openingCategory(const std::vector<Category>& categories, const std::optional<std::string>& stored) {
  const auto expenses = offeredCategories(categories, false);
  // Checks all categories, not only the offered expenses, so a stored expense category marked as
  // an investment is still kept.
  const bool storedIsExpense = stored && std::any_of(categories.begin(), categories.end(), [&](const Category& c) {
                                 return !c.isIncome() && c.name() == *stored;
                               });
  if (storedIsExpense) return *stored;
  // With no offered expense category the fixed "Uncategorized" name is used.
  return expenses.empty() ? kUncategorized : expenses.front().name();
}

const Account* findAccount(const std::vector<Account>& accounts, const std::string& id) {
  const auto found = std::find_if(accounts.begin(), accounts.end(), [&](const Account& a) { return a.id() == id; });
  // The pointer refers into `accounts` and stays valid only while that vector is unchanged.
  return found == accounts.end() ? nullptr : &*found;
}

std::vector<std::string> accountNames(const std::vector<Account>& accounts) {
  std::vector<std::string> names;
  for (const auto& account : accounts) names.push_back(account.name());
  return names;
}

std::vector<std::string> categoryNames(const std::vector<Category>& categories) {
  std::vector<std::string> names;
  for (const auto& category : categories) names.push_back(category.name());
  return names;
}

// When names repeat, the first match wins.
std::optional<std::size_t> positionOfCategory(const std::vector<Category>& categories, const std::string& name) {
  for (std::size_t i = 0; i < categories.size(); ++i)
    if (categories[i].name() == name) return i;
  return std::nullopt;
}

}  // namespace vandrelle::transaction_form
