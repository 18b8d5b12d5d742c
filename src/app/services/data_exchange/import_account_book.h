#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/models/account.h"

namespace vandrelle {

// The accounts an import names, found by name in any case, and the changes
// to them the import plans: accounts the store lacks, and stored accounts to
// retype. Nothing is written here; the import's write step makes the planned
// changes in its database transaction (account_writes.h).
//
// Threads: one book belongs to one thread at a time.
class ImportAccountBook {
 public:
  // `stored` in name order: of two accounts whose names differ only in case,
  // the later one answers.
  explicit ImportAccountBook(const std::vector<Account>& stored);

  // What a row says of its account.
  struct Naming {
    std::string_view name;
    // The type a new account gets.
    std::string_view newAccountType;
    // The type the row's account-type cell names, when it names one: an
    // account of another type is retyped.
    std::optional<std::string> recognizedType;
    // The currency a new account gets.
    std::string_view currency;
  };
  // The account the row names: stored or planned, or planned now (a new
  // version-4 UUID, balance 0, institution "Imported", asset class "cash",
  // region "global", no country code, target allocation 0), retyped as the
  // row says.
  const Account& accountFor(const Naming& naming);

  // Accounts the store lacks, in the order first named, as last retyped.
  std::vector<Account> created() const;
  // Stored accounts whose type changes, in the order first retyped, with
  // their last type; an account retyped back to its stored type included.
  std::vector<Account> retyped() const;
  // The ids of the accounts of created() whose type a row's type cell named.
  std::vector<std::string> createdWithNamedType() const;

 private:
  const Account& retype(Account& account, const std::string& type);

  std::unordered_map<std::string, Account> byLowerName_;
  std::vector<std::string> createdNames_;  // keys of byLowerName_
  std::vector<std::string> retypedNames_;  // keys of byLowerName_
  std::vector<std::string> typedNames_;    // keys of byLowerName_, of created accounts
};

}  // namespace vandrelle
