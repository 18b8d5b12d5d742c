/*
 * Migrates stored legacy values in one ledger job. Old account type names are mapped to current
 * ones, and holdings in the old crypto class move to the current class. Holdings whose account id
 * matches no account are then deleted.
 */
#include "app/services/ledger/database_service.h"

#include <string>
#include <unordered_set>

#include "app/services/ledger/ledger_store.h"

namespace vandrelle {
namespace {

// The current type of a legacy one; exact text, so other spellings stay.
std::string currentAccountType(const std::string& type) {
  if (type == "investment" || type == "asset") return "broker";
  if (type == "credit_card" || type == "loan" || type == "mortgage") return "line_of_credit";
  return type;
}

constexpr char kLegacyCryptoClass[] = "crypto";
constexpr char kCryptoClass[] = "cryptos";

}  // namespace

Task<void> DatabaseService::normalizeAccountTypes() {
  return ledgerJobs().run([](SqlSession& session) {
    const auto& accounts = AccountsTable::instance();
    const auto& holdings = InvestmentHoldingsTable::instance();
    std::unordered_set<std::string> accountIds;
    for (const auto& account : accounts.select(session)) {
      accountIds.insert(account.id);
      const std::string type = currentAccountType(account.type);
      // Only accounts whose type actually changes are written.
      if (type != account.type) accounts.updateById(session, account.id, AccountsCompanion{.type = type});
    }
    for (const auto& holding : holdings.select(session)) {
      if (holding.assetClass == kLegacyCryptoClass)
        holdings.updateById(session, holding.id, InvestmentHoldingsCompanion{.assetClass = std::string(kCryptoClass)});
    }
    // The holdings are read again after the class updates. accountIds holds every account read
    // above, so retyped accounts keep their holdings.
    for (const auto& holding : holdings.select(session)) {
      if (!accountIds.contains(holding.accountId)) holdings.deleteById(session, holding.id);
    }
  });
}

}  // namespace vandrelle
