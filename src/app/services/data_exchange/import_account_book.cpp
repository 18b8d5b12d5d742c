/*
 * Resolves an import's account names to accounts, matching names in any case. A name not yet known
 * becomes a new account, held in memory with the row's type and currency; a known one is retyped
 * when its row names another type. Lower-cased names of created, retyped and type-named accounts
 * are kept in first-met order so the lists can be read back as accounts or ids.
 */
#include "app/services/data_exchange/import_account_book.h"

#include <algorithm>

#include "platform/text/lower_case.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

Account withType(const Account& account, const std::string& type) {
  Account::Fields fields = account.fields();
  fields.type = type;
  return Account(std::move(fields));
}

bool bookContains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ImportAccountBook::ImportAccountBook(const std::vector<Account>& stored) {
  // insert_or_assign makes the later of two accounts whose names differ only in case the one kept.
  for (const auto& account : stored) byLowerName_.insert_or_assign(toLowerCase(account.name()), account);
}

const Account& ImportAccountBook::accountFor(const Naming& naming) {
  std::string key = toLowerCase(naming.name);
  auto found = byLowerName_.find(key);
  if (found == byLowerName_.end()) {
    createdNames_.push_back(key);
    if (naming.recognizedType) typedNames_.push_back(key);
    return byLowerName_
        .emplace(std::move(key), Account({.id = newUuid(),
                                          .name = std::string(naming.name),
                                          .type = std::string(naming.newAccountType),
                                          .balance = 0,
                                          .currency = std::string(naming.currency),
                                          .institution = "Imported",
                                          .assetClass = "cash",
                                          .region = "global",
                                          .countryCode = "",
                                          .targetAllocationPct = 0}))
        .first->second;
  }
  if (naming.recognizedType && bookContains(createdNames_, found->first) && !bookContains(typedNames_, found->first))
    typedNames_.push_back(found->first);
  // An account just created with another type is retyped here too, but stays off the retyped list
  // (see retype).
  if (naming.recognizedType && *naming.recognizedType != found->second.type())
    return retype(found->second, *naming.recognizedType);
  return found->second;
}

const Account& ImportAccountBook::retype(Account& account, const std::string& type) {
  const std::string key = toLowerCase(account.name());
  // An account the import created is never listed as retyped, and a retyped one is listed once
  // however often it changes.
  if (!bookContains(createdNames_, key) && !bookContains(retypedNames_, key)) retypedNames_.push_back(key);
  // Assigns in place, so the returned reference is the same book entry the caller already holds.
  account = withType(account, type);
  return account;
}

std::vector<Account> ImportAccountBook::created() const {
  std::vector<Account> accounts;
  // Every listed name was inserted into byLowerName_ and nothing is removed, so at() finds each
  // one.
  for (const auto& name : createdNames_) accounts.push_back(byLowerName_.at(name));
  return accounts;
}

std::vector<Account> ImportAccountBook::retyped() const {
  std::vector<Account> accounts;
  for (const auto& name : retypedNames_) accounts.push_back(byLowerName_.at(name));
  return accounts;
}

std::vector<std::string> ImportAccountBook::createdWithNamedType() const {
  std::vector<std::string> ids;
  for (const auto& name : typedNames_) ids.push_back(byLowerName_.at(name).id());
  return ids;
}

}  // namespace vandrelle
