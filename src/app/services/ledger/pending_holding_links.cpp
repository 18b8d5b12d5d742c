/*
 * Finds the holding that an imported transaction's pending-link metadata names, and builds the
 * linked copy once found. holdingLinkKey normalises names, symbols and account names.
 * HoldingLinkIndex builds an id set, account-qualified maps and bare lists from the holdings once,
 * and find tries them from most to least specific. withResolvedLink strips the pending keys and
 * stamps the resolution time.
 */
#include "app/services/ledger/pending_holding_links.h"

#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

// Only ASCII lower-case letters and digits count; anything else, including each byte of a
// non-ASCII character, is a separator.
bool isKeyCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A metadata value as text: a JSON text as it is, another value as its JSON
// text; absent or null as empty.
std::string metadataText(const Json& metadata, const char* key) {
  const auto found = metadata.find(key);
  if (found == metadata.end() || found->is_null()) return "";
  // A number such as 42 becomes "42", so a non-string id can still match.
  return found->is_string() ? found->get<std::string>() : found->dump();
}

// holdingLinkKey never produces "|", so the joined key cannot be split two ways.
std::string joined(const std::string& accountKey, const std::string& key) { return accountKey + "|" + key; }

}  // namespace

std::string holdingLinkKey(std::string_view text) {
  const std::string lower = toLowerCase(trimWhiteSpace(text));
  std::string key;
  // A run of separators is emitted as one space only before a later kept character and only once
  // the key is non-empty, so "  A--B " gives "a b".
  bool gap = false;
  for (const char c : lower) {
    if (!isKeyCharacter(c)) {
      gap = true;
      continue;
    }
    if (gap && !key.empty()) key += ' ';
    key += c;
    gap = false;
  }
  return key;
}

HoldingLinkIndex::HoldingLinkIndex(const std::vector<InvestmentHolding>& holdings,
                                   const std::vector<DriftAccount>& accounts) {
  std::unordered_map<std::string, std::string> accountKeys;
  // Metadata names an account by its name, so account ids map to normalised names.
  for (const auto& account : accounts) accountKeys[account.id] = holdingLinkKey(account.name);
  for (const auto& holding : holdings) {
    // Ids are registered before the account check, so holdings of unknown accounts still match by
    // id.
    ids_.insert(holding.id());
    const auto account = accountKeys.find(holding.accountId());
    if (account == accountKeys.end()) continue;
    // A blank symbol is not indexed, so an empty key never names a holding.
    if (!trimWhiteSpace(holding.symbol()).empty()) {
      const std::string symbol = holdingLinkKey(holding.symbol());
      // Assignment overwrites, so with a duplicate key the later holding wins; the bare lists keep
      // every id so that unique can see ambiguity.
      byAccountAndSymbol_[joined(account->second, symbol)] = holding.id();
      bySymbol_[symbol].push_back(holding.id());
    }
    if (!trimWhiteSpace(holding.name()).empty()) {
      const std::string name = holdingLinkKey(holding.name());
      byAccountAndName_[joined(account->second, name)] = holding.id();
      byName_[name].push_back(holding.id());
    }
  }
}

std::optional<std::string> HoldingLinkIndex::unique(const std::unordered_map<std::string, Ids>& listed,
                                                    const std::string& key) const {
  const auto found = listed.find(key);
  // A key that two or more holdings share gives no match rather than an arbitrary one.
  if (found == listed.end() || found->second.size() != 1) return std::nullopt;
  return found->second.front();
}

std::optional<std::string> HoldingLinkIndex::find(const Json& metadata) const {
  // An absent or null key reads as empty, which find treats as not given.
  const std::string id = metadataText(metadata, kPendingHoldingIdKey);
  const std::string symbol = metadataText(metadata, kPendingHoldingSymbolKey);
  const std::string name = metadataText(metadata, kPendingHoldingNameKey);
  const std::string account = metadataText(metadata, kPendingHoldingAccountKey);
  return find(Naming{.id = id, .symbol = symbol, .name = name, .account = account});
}

std::optional<std::string> HoldingLinkIndex::find(const Naming& naming) const {
  // The account alone names no holding: most rows of a file name none.
  if (naming.id.empty() && naming.symbol.empty() && naming.name.empty()) return std::nullopt;
  // The id is only trimmed, not normalised, because ids are compared exactly.
  const std::string id(trimWhiteSpace(naming.id));
  const std::string symbol = holdingLinkKey(naming.symbol);
  const std::string name = holdingLinkKey(naming.name);
  const std::string account = holdingLinkKey(naming.account);
  // An id that names no holding does not end the search; the account, symbol and name look-ups
  // still run.
  if (!id.empty() && ids_.contains(id)) return id;
  if (!account.empty() && !symbol.empty()) {
    if (auto found = byAccountAndSymbol_.find(joined(account, symbol)); found != byAccountAndSymbol_.end())
      return found->second;
  }
  if (!account.empty() && !name.empty()) {
    if (auto found = byAccountAndName_.find(joined(account, name)); found != byAccountAndName_.end())
      return found->second;
  }
  // The bare look-ups span all accounts, so a symbol held in two accounts answers nothing unless
  // the account narrowed it above.
  if (!symbol.empty()) {
    if (auto found = unique(bySymbol_, symbol)) return found;
  }
  if (!name.empty()) return unique(byName_, name);
  return std::nullopt;
}

Transaction withResolvedLink(const Transaction& transaction, const std::string& holdingId, LocalDateTime now) {
  // Missing metadata starts as an empty object so that the resolution stamp can still be written.
  Json metadata = transaction.metadata().value_or(Json::object());
  for (const char* key :
       {kPendingHoldingIdKey, kPendingHoldingSymbolKey, kPendingHoldingNameKey, kPendingHoldingAccountKey})
    metadata.erase(key);
  metadata[kResolvedHoldingLinkKey] = toIsoString(now);
  return transaction.copyWith({.metadata = std::move(metadata), .linkedHoldingId = holdingId});
}

}  // namespace vandrelle
