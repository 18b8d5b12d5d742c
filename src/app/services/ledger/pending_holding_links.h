#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/database/accounts_table.h"
#include "app/models/investment_holding.h"
#include "app/models/transaction.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// Imported transactions that name a holding the import could not find yet
// carry the holding in their metadata (import_linked_holding_id, _symbol,
// _name and _account); these find the holding once it exists.
//
// Threads: any.

// The metadata keys of a pending link, and the one its resolution adds.
inline constexpr char kPendingHoldingIdKey[] = "import_linked_holding_id";
inline constexpr char kPendingHoldingSymbolKey[] = "import_linked_holding_symbol";
inline constexpr char kPendingHoldingNameKey[] = "import_linked_holding_name";
inline constexpr char kPendingHoldingAccountKey[] = "import_linked_holding_account";
inline constexpr char kResolvedHoldingLinkKey[] = "import_linked_holding_resolved_at";

// The form in which names and symbols are compared: lower case, every run of
// characters other than a-z and 0-9 one space, no space at either end
// ("Crédit & Co-op " gives "cr dit co op").
std::string holdingLinkKey(std::string_view text);

// The holdings a pending link may name, looked up as the import's metadata
// names them. Built once per resolution run.
class HoldingLinkIndex {
 public:
  // `holdings` in name order: where two holdings of one account share a key,
  // the later one wins. Holdings of an account that is not in `accounts`
  // answer only by id.
  HoldingLinkIndex(const std::vector<InvestmentHolding>& holdings, const std::vector<DriftAccount>& accounts);

  // The id of the holding the metadata names, first match wins: the id
  // itself; the account with the symbol, then with the name; a symbol, then
  // a name, that only one holding has. nullopt when nothing matches.
  std::optional<std::string> find(const nlohmann::ordered_json& metadata) const;

  // How a link names its holding, as written (find compares the keys).
  struct Naming {
    std::string_view id;
    std::string_view symbol;
    std::string_view name;
    std::string_view account;
  };
  // The same look-up for a link named by these texts.
  std::optional<std::string> find(const Naming& naming) const;

 private:
  using Ids = std::vector<std::string>;
  std::optional<std::string> unique(const std::unordered_map<std::string, Ids>& listed,
                                    const std::string& key) const;

  std::unordered_set<std::string> ids_;  // every holding
  std::unordered_map<std::string, std::string> byAccountAndSymbol_;
  std::unordered_map<std::string, std::string> byAccountAndName_;
  std::unordered_map<std::string, Ids> bySymbol_;
  std::unordered_map<std::string, Ids> byName_;
};

// The transaction linked to `holdingId`: the four pending keys removed from
// its metadata and "import_linked_holding_resolved_at" set to `now`.
Transaction withResolvedLink(const Transaction& transaction, const std::string& holdingId, LocalDateTime now);

}  // namespace vandrelle
