/*
 * Tests the helpers that link imported transactions to investment holdings. It covers the key form
 * that makes names comparable, the index that resolves an import's pending link metadata to one
 * holding id, and the rewrite that turns a pending link into a resolved one. The first two tests
 * are table-driven and print the input beside each failure.
 */
#include "app/services/ledger/pending_holding_links.h"

#include <gtest/gtest.h>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

struct KeyCase {
  const char* text;
  const char* key;
};

// The expected keys show the rule: letters are lower-cased and anything outside a to z and 0 to 9
// becomes a separator. Runs of separators collapse to one space and the ends are trimmed, so
// "main-broker!" and "Main   Broker" both give "main broker", and "Crédit" splits into "cr dit".
constexpr KeyCase kKeyCases[] = {
    {"AAPL", "aapl"},
    {"  Crédit & Co-op ", "cr dit co op"},
    {"Main   Broker", "main broker"},
    {"main-broker!", "main broker"},
    {"\tS&P 500 ETF\n", "s p 500 etf"},
    {"東京", ""},
    {"", ""},
    {"\u212A", "k"},  // the Kelvin sign lower-cases to k
};

TEST(PendingHoldingLinks, KeyFormKeepsOnlyLettersAToZAndDigits) {
  for (const auto& c : kKeyCases) EXPECT_EQ(c.key, holdingLinkKey(c.text)) << c.text;
}

InvestmentHolding holding(const std::string& id, const std::string& accountId, const std::string& symbol,
                          const std::string& name) {
  return InvestmentHolding({.id = id, .accountId = accountId, .symbol = symbol, .name = name});
}

DriftAccount account(const std::string& id, const std::string& name) { return DriftAccount{.id = id, .name = name}; }

struct MatchCase {
  const char* metadata;
  std::optional<std::string> holdingId;
};

// Each entry pairs link metadata with the holding it should resolve to. " h3 " is trimmed before
// the id lookup. An existing id wins even when its holding's account is missing ("orphan"). An
// unknown id ("gone") falls back to symbol or name within the keyed account ("MAIN-broker" keys to
// "main broker"). A symbol matching holdings in two accounts, an unknown account, a holding whose
// account does not exist, or no link keys at all give no match. A numeric symbol 7 matches the
// text "7".
const MatchCase kMatchCases[] = {
    {R"({"import_linked_holding_id":" h3 "})", "h3"},
    {R"({"import_linked_holding_id":"orphan"})", "orphan"},
    {R"({"import_linked_holding_id":"gone","import_linked_holding_symbol":"aapl",)"
     R"("import_linked_holding_account":"MAIN-broker"})",
     "h1"},
    {R"({"import_linked_holding_name":"Apple Inc.","import_linked_holding_account":"other"})", "h2"},
    {R"({"import_linked_holding_symbol":"AAPL"})", std::nullopt},  // in two accounts
    {R"({"import_linked_holding_symbol":"AAPL","import_linked_holding_account":"Nowhere"})", std::nullopt},
    {R"({"import_linked_holding_name":"vanguard all world"})", "h3"},
    {R"({"import_linked_holding_symbol":"ghost"})", std::nullopt},  // its account does not exist
    {R"({"import_linked_holding_symbol":7,"import_linked_holding_account":"Main Broker"})", "h7"},
    {R"({"import_source":"csv"})", std::nullopt},
};

TEST(PendingHoldingLinks, IndexFindsByIdThenAccountWithSymbolOrNameThenAUniqueSymbolOrName) {
  // h1 and h2 share symbol AAPL in different accounts, so AAPL alone is ambiguous. The "orphan"
  // holding points at account "gone", which is not among the accounts.
  const HoldingLinkIndex index(
      {holding("h1", "a1", "AAPL", "Apple"), holding("h2", "a2", "AAPL", "Apple Inc"),
       holding("h3", "a1", "VWCE", "Vanguard All-World"), holding("h7", "a1", "7", "Seven"),
       holding("orphan", "gone", "GHOST", "Ghost")},
      {account("a1", "Main Broker"), account("a2", "Other")});

  for (const auto& c : kMatchCases) EXPECT_EQ(c.holdingId, index.find(Json::parse(c.metadata))) << c.metadata;
}

TEST(PendingHoldingLinks, AResolvedLinkDropsThePendingKeysAndStampsTheTime) {
  const Transaction pending({.id = "t1",
                             .accountId = "a1",
                             .metadata = Json::parse(R"({"import_source":"csv","import_linked_holding_id":"",)"
                                                     R"("import_linked_holding_symbol":"AAPL",)"
                                                     R"("import_linked_holding_name":"Apple",)"
                                                     R"("import_linked_holding_account":"Main"})")});

  // The metadata mixes a foreign key (import_source) and an empty pending id with the symbol, name
  // and account keys. The expectation checks that every import_linked_holding_* key goes,
  // including the empty one.
  const Transaction linked = withResolvedLink(pending, "h1", localDateTime(2024, 4, 15, 12, 0));

  EXPECT_EQ(std::optional<std::string>("h1"), linked.linkedHoldingId());
  // Only import_source survives, and the stamp is the given local time as ISO text with
  // milliseconds and no zone.
  EXPECT_EQ(Json::parse(R"({"import_source":"csv","import_linked_holding_resolved_at":"2024-04-15T12:00:00.000"})"),
            *linked.metadata());
}

}  // namespace
}  // namespace vandrelle
