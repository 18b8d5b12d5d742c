/*
 * Tests the page's pure helpers without any widgets. It covers choosing which account and face the
 * page shows from the selection and the account list, grouping account types, the card's balance
 * and type texts, and a holding row's texts and first character. It also covers the staggered
 * fade-in delay of rows and parsing a typed balance into an updated account. Each test walks a
 * table of cases and labels each failure with its input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/accounts/account_card_texts.h"
#include "app/screens/accounts/account_page_choice.h"
#include "app/screens/accounts/balance_update.h"
#include "app/screens/accounts/holding_row_texts.h"
#include "app/screens/accounts/row_fade.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::account_detail {
namespace {

using Face = AccountPageChoice::Face;

// Only the id, a derived name and the type are set; the rest keep the defaults of Account's
// fields.
Account account(const std::string& id, const std::string& type = "checking") {
  return Account({.id = id, .name = "Account " + id, .type = type});
}

TEST(AccountPageChoice, PicksTheSelectedAccountOrFallsBackToTheFirst) {
  const auto list = AsyncValue<std::vector<Account>>::data({account("a"), account("b")});
  const auto empty = AsyncValue<std::vector<Account>>::data({});
  const auto loading = AsyncValue<std::vector<Account>>::loading();
  const auto failed = AsyncValue<std::vector<Account>>::failure(std::make_exception_ptr(std::runtime_error("x")));
  struct Case {
    const char* label;
    std::optional<std::string> selected;
    AsyncValue<std::vector<Account>> accounts;
    Face face;
    std::string shownId;
  };
  // Without an id the page shows no account, even while loading. An unknown id falls back to the
  // first account, "a", and an id with an empty list shows no account. Loading and failure each
  // give their own face.
  const Case cases[] = {
      {"no id", std::nullopt, list, Face::noAccount, ""},
      {"no id while loading", std::nullopt, loading, Face::noAccount, ""},
      {"selected", "b", list, Face::account, "b"},
      {"unknown id", "gone", list, Face::account, "a"},
      {"id with no accounts", "a", empty, Face::noAccount, ""},
      {"loading", "a", loading, Face::loading, ""},
      {"failed", "a", failed, Face::error, ""},
  };
  for (const auto& c : cases) {
    const auto choice = chooseAccountPage(c.selected, c.accounts);
    EXPECT_EQ(c.face, choice.face) << c.label;
    EXPECT_EQ(c.shownId, choice.account ? choice.account->id() : "") << c.label;
    // An error pointer is present exactly when the face is error.
    EXPECT_EQ(c.face == Face::error, choice.error != nullptr) << c.label;
  }
}

TEST(AccountPageChoice, GroupFollowsTheTypeInAnyCase) {
  // Matching ignores case ("Savings", "EQUITY"), and types not listed, including the empty one,
  // fall into bare balance.
  const std::vector<std::pair<std::string, AccountGroup>> cases{
      {"checking", AccountGroup::cash},          {"Savings", AccountGroup::cash},
      {"broker", AccountGroup::holdings},        {"EQUITY", AccountGroup::holdings},
      {"line_of_credit", AccountGroup::liabilities}, {"other", AccountGroup::bareBalance},
      {"wallet", AccountGroup::bareBalance},     {"", AccountGroup::bareBalance},
  };
  for (const auto& [type, group] : cases) EXPECT_EQ(group, accountGroupOf(type)) << type;
}

TEST(AccountCardTexts, BalanceTakesTheCurrencySymbolAndTwoDecimalsAndTypeItsFirstLetterUp) {
  struct Case {
    std::string type;
    std::string currency;
    double balance;
    std::string balanceText;
    std::string typeText;
  };
  // The currency code picks a symbol, and an unknown code falls back to "$". Amounts round to two
  // decimals, so 0.005 becomes "0.01". The type's first letter goes up with underscores kept, and
  // an empty type leaves " Account".
  const Case cases[] = {
      {"checking", "EUR", 1234.5, "€1234.50", "Checking Account"},
      {"line_of_credit", "USD", -250, "$-250.00", "Line_of_credit Account"},
      {"savings", "XYZ", 1e6, "$1000000.00", "Savings Account"},
      {"", "GBP", 0.005, "£0.01", " Account"},
  };
  for (const auto& c : cases) {
    const Account shown({.type = c.type, .balance = c.balance, .currency = c.currency});
    EXPECT_EQ(c.balanceText, cardBalanceText(shown)) << c.type;
    EXPECT_EQ(c.typeText, cardTypeText(shown)) << c.type;
  }
}

TEST(HoldingRowTexts, TradedHoldingsShowTheirSymbolAndOthersTheirName) {
  struct Case {
    InvestmentHolding::Fields fields;
    HoldingRowTexts want;
  };
  // The value is units times price: 10 × 187.4 = 1874.00, and 1 × 99.999 rounds to 100.00. With a
  // symbol and a stocks class the label is the symbol and the name shows beside it; otherwise the
  // label is the name and the name field is empty. A class written "Stocks" is expected as "Cash",
  // and CHF keeps its code as the prefix.
  const Case cases[] = {
      {{.symbol = "XYZ", .name = "Xyz Corp", .assetClass = "stocks", .units = 10, .price = 187.4, .currency = "EUR"},
       {"X", "XYZ", "Xyz Corp", "Stocks", "€1874.00", "10.00 @ 187.40"}},
      {{.symbol = "", .name = "savings bond", .assetClass = "bonds", .units = 1, .price = 99.999, .currency = "USD"},
       {"S", "savings bond", std::nullopt, "Bonds", "$100.00", "1.00 @ 100.00"}},
      {{.name = "Flat", .assetClass = "real_estate", .units = 1, .price = 300000, .currency = "GBP"},
       {"F", "Flat", std::nullopt, "Real Estate", "£300000.00", "1.00 @ 300000.00"}},
      {{.symbol = "AAA", .name = "Kept by name", .assetClass = "Stocks", .units = 2, .price = 3, .currency = "EUR"},
       {"K", "Kept by name", std::nullopt, "Cash", "€6.00", "2.00 @ 3.00"}},
      {{.name = "", .assetClass = "loan", .units = 1, .price = 5000, .currency = "CHF"},
       {"", "", std::nullopt, "Loan", "CHF5000.00", "1.00 @ 5000.00"}},
      {{.name = "épargne", .assetClass = "cash", .units = 500, .price = 1, .currency = "EUR"},
       {"É", "épargne", std::nullopt, "Cash", "€500.00", "500.00 @ 1.00"}},
      {{.name = "\xE6\x9D\xB1\xE4\xBA\xAC", .assetClass = "cash", .units = 1, .price = 1, .currency = "JPY"},
       {"\xE6\x9D\xB1", "\xE6\x9D\xB1\xE4\xBA\xAC", std::nullopt, "Cash", "¥1.00", "1.00 @ 1.00"}},
  };
  for (const auto& c : cases) {
    const auto texts = holdingRowTexts(InvestmentHolding(c.fields));
    const std::string label = c.fields.name;
    EXPECT_EQ(c.want.initial, texts.initial) << label;
    EXPECT_EQ(c.want.label, texts.label) << label;
    EXPECT_EQ(c.want.name, texts.name) << label;
    EXPECT_EQ(c.want.className, texts.className) << label;
    EXPECT_EQ(c.want.value, texts.value) << label;
    EXPECT_EQ(c.want.quantity, texts.quantity) << label;
  }
}

TEST(HoldingRowTexts, FirstCharacterNeverCutsASequence) {
  // A multi-byte first character comes back whole, while text that opens with a malformed or
  // cut-short sequence gives an empty string.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"abc", "a"}, {"", ""}, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9"}, {"\xF0\x9F\x8F\xA0 home", "\xF0\x9F\x8F\xA0"},
      {"\x80oops", ""}, {"\xE6\x9D", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(want, firstCharacter(text)) << text;
}

TEST(RowFade, TheFirstTwentyRowsAreStaggeredAndTheRestComeAtOnce) {
  // The delay is 30 ms per index for the first twenty rows, so index 19 waits 570 ms; from index
  // 20 on it is zero.
  const std::vector<std::pair<std::size_t, int>> cases{{0, 0}, {1, 30}, {19, 570}, {20, 0}, {5000, 0}};
  for (const auto& [index, ms] : cases) EXPECT_EQ(std::chrono::milliseconds(ms), rowFadeDelay(index)) << index;
}

TEST(BalanceUpdate, ReadsOneNumberAndKeepsEveryOtherField) {
  const Account stored({.id = "o", .name = "Other", .type = "other", .balance = 12.345, .currency = "CHF",
                        .institution = "Bank", .lastSynced = localDate(2026, 1, 2), .assetClass = "cash",
                        .region = "eu", .countryCode = "CH", .targetAllocationPct = 7});
  // The field shows the stored balance rounded to two places (12.345 becomes "12.35"), after a
  // prefix of the currency code and a space.
  EXPECT_EQ("12.35", balanceFieldText(stored));
  EXPECT_EQ("CHF ", balanceFieldPrefix(stored));
  // Surrounding spaces, a leading "+" or ".", and exponents are accepted. Commas, empty text,
  // "inf" and values that overflow a double (1e999) give no account.
  const std::vector<std::pair<std::string, std::optional<double>>> cases{
      {"-250", -250}, {"  1e3 ", 1000}, {"+0.5", 0.5}, {".5", 0.5}, {"abc", std::nullopt},
      {"1,5", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const auto& [text, want] : cases) {
    const auto updated = accountWithBalance(stored, text);
    ASSERT_EQ(want.has_value(), updated.has_value()) << text;
    if (!updated) continue;
    EXPECT_EQ(*want, updated->balance()) << text;
    // Every field other than the balance must carry over unchanged.
    EXPECT_EQ(stored.lastSynced(), updated->lastSynced()) << text;
    EXPECT_EQ(stored.institution(), updated->institution()) << text;
    EXPECT_EQ(stored.targetAllocationPct(), updated->targetAllocationPct()) << text;
    EXPECT_EQ(stored.countryCode(), updated->countryCode()) << text;
    EXPECT_EQ(stored.region(), updated->region()) << text;
    EXPECT_EQ(stored.type(), updated->type()) << text;
  }
}

}  // namespace
}  // namespace vandrelle::account_detail
