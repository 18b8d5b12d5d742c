/*
 * Checks the widget-free helpers behind the net-worth tiles and the add-account sheet: the tile's
 * subtitle, spoken name, balance text, sign and icon, the type menu and its asset classes, the
 * sheet's currency codes, and how a draft becomes an Account. Most tests are tables, and each case
 * streams its input into the failure message so a broken row can be told apart.
 */
#include <gtest/gtest.h>

#include "app/models/currency.h"
#include "app/screens/net_worth/account_tile_texts.h"
#include "app/screens/net_worth/new_account_draft.h"

namespace vandrelle::net_worth {
namespace {

// Fixes the id and name and varies only the four fields the tile texts read.
Account account(const std::string& type, const std::string& institution, const std::string& currency,
                double balance) {
  return Account({.id = "a", .name = "Main", .type = type, .balance = balance, .currency = currency,
                  .institution = institution});
}

TEST(AccountTileTexts, SubtitleJoinsInstitutionTypeAndCode) {
  struct Case {
    const char* type;
    const char* institution;
    const char* currency;
    const char* subtitle;
  };
  // The type is shown with only its first letter raised and underscores kept, so "line_of_credit"
  // becomes "Line_of_credit". An empty institution or type still leaves its separator in the
  // subtitle.
  const Case cases[] = {
      {"checking", "Bank", "EUR", "Bank \u2022 Checking \u2022 EUR"},
      {"savings", "", "USD", " \u2022 Savings \u2022 USD"},
      {"line_of_credit", "Card Co", "GBP", "Card Co \u2022 Line_of_credit \u2022 GBP"},
      {"broker", "Broker", "CHF", "Broker \u2022 Broker \u2022 CHF"},
      {"", "Bank", "EUR", "Bank \u2022  \u2022 EUR"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.subtitle, accountSubtitle(account(c.type, c.institution, c.currency, 0))) << c.type;
}

TEST(AccountTileTexts, AccessibleNameJoinsOnlyThePartsThatExist) {
  struct Case {
    const char* name;
    const char* type;
    const char* institution;
    const char* spoken;
  };
  // Unlike the subtitle, empty parts are dropped together with their separator, and an empty name
  // drops the leading "Name, ". Every case is in EUR with a zero balance, so each one ends in ",
  // €0.00".
  const Case cases[] = {
      {"Main", "checking", "Bank", "Main, Bank \u2022 Checking \u2022 EUR, \u20ac0.00"},
      {"Main", "broker", "", "Main, Broker \u2022 EUR, \u20ac0.00"},
      {"Main", "", "", "Main, EUR, \u20ac0.00"},
      {"", "savings", "Bank", "Bank \u2022 Savings \u2022 EUR, \u20ac0.00"},
  };
  for (const auto& c : cases) {
    const Account a({.id = "a", .name = c.name, .type = c.type, .currency = "EUR", .institution = c.institution});
    EXPECT_EQ(c.spoken, accountTileName(a)) << c.name << "/" << c.type << "/" << c.institution;
  }
}

TEST(AccountTileTexts, BalanceHasTheOwnSymbolTwoDecimalsAndNoGrouping) {
  struct Case {
    const char* currency;
    double balance;
    const char* text;
    bool gain;
  };
  // The balance is rounded to two decimals, so 2.999 shows as "£3.00". The minus sign goes after
  // the symbol, an unknown code stands as its own symbol, there is no digit grouping, and a zero
  // balance counts as a gain.
  const Case cases[] = {
      {"USD", 0, "$0.00", true},           {"USD", -0.5, "$-0.50", false},
      {"EUR", 1234567.891, "\u20ac1234567.89", true}, {"GBP", 2.999, "\u00a33.00", true},
      {"XYZ", 12.5, "XYZ12.50", true},     {"USD", -12.5, "$-12.50", false},
  };
  for (const auto& c : cases) {
    const auto shown = account("checking", "", c.currency, c.balance);
    EXPECT_EQ(c.text, accountBalanceText(shown)) << c.balance;
    EXPECT_EQ(c.gain, showsAsGain(shown)) << c.balance;
  }
}

TEST(AccountTileTexts, IconFollowsTheType) {
  // The match is exact: an unknown type and a differently cased "Checking" both get the same icon
  // as "broker".
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"checking", 0xE850}, {"savings", 0xE2EB},        {"equity", 0xF030}, {"line_of_credit", 0xE870},
      {"broker", 0xE8E5},   {"something else", 0xE8E5}, {"Checking", 0xE8E5},
  };
  for (const auto& [type, icon] : cases) EXPECT_EQ(icon, accountTypeIcon(type)) << type;
}

TEST(NewAccountDraft, TypesComeInMenuOrderWithTheirAssetClass) {
  std::vector<std::string> values, texts;
  for (const auto& choice : accountTypeChoices()) {
    values.emplace_back(choice.value);
    texts.emplace_back(choice.menuText);
  }
  EXPECT_EQ((std::vector<std::string>{"checking", "savings", "broker", "equity", "line_of_credit"}), values);
  EXPECT_EQ((std::vector<std::string>{"Checking (Bank Account)", "Savings (Bank Account)",
                                      "Broker (Stocks, Bonds, Cryptos)", "Equity (Real Estate, Private Equity)",
                                      "Line of Credit (Credit Card, Loan)"}),
            texts);
  // A type that is not in the menu, such as "other", falls back to the cash class.
  const std::pair<const char*, const char*> classes[] = {
      {"checking", "cash"}, {"savings", "cash"}, {"broker", "equity"}, {"equity", "equity"},
      {"line_of_credit", "debt"}, {"other", "cash"},
  };
  for (const auto& [type, assetClass] : classes) EXPECT_EQ(assetClass, assetClassForType(type)) << type;
}

TEST(NewAccountDraft, TheSheetOffersTwentyOneBareCodes) {
  const auto& codes = Currency::sheetCodes();
  // The menu holds 21 codes, starting with EUR and ending with SGD.
  ASSERT_EQ(21u, codes.size());
  EXPECT_EQ("EUR", codes.front());
  EXPECT_EQ("SGD", codes.back());
}

TEST(NewAccountDraft, AnEmptyNameCreatesNothingAndSpacesCount) {
  // Only an exactly empty name is refused; the name is not trimmed, so three spaces still create
  // an account.
  EXPECT_FALSE(accountToCreate({.name = ""}, "id"));
  const auto spaces = accountToCreate({.name = "   "}, "id");
  ASSERT_TRUE(spaces);
  EXPECT_EQ("   ", spaces->name());
}

TEST(NewAccountDraft, TheAccountTakesTheFieldsAsTypedAndFixedDefaults) {
  // The id comes from the caller and the typed fields are kept untouched. Everything else takes a
  // fixed default: a balance of 0, no last sync, region "global", an empty country code and a
  // target allocation of 0. The asset class is derived from the type.
  const auto created =
      accountToCreate({.name = " Main ", .institution = "", .type = "line_of_credit", .currency = "USD"}, "new-id");
  ASSERT_TRUE(created);
  EXPECT_EQ("new-id", created->id());
  EXPECT_EQ(" Main ", created->name());
  EXPECT_EQ("line_of_credit", created->type());
  EXPECT_EQ(0, created->balance());
  EXPECT_EQ("USD", created->currency());
  EXPECT_EQ("", created->institution());
  EXPECT_FALSE(created->lastSynced());
  EXPECT_EQ("debt", created->assetClass());
  EXPECT_EQ("global", created->region());
  EXPECT_EQ("", created->countryCode());
  EXPECT_EQ(0, created->targetAllocationPct());
}

}  // namespace
}  // namespace vandrelle::net_worth
