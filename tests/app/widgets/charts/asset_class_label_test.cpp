/*
 * Checks labelForAssetClass on both sides. A table of known keys is looked up lower-cased. Any
 * other key is lower-cased and split on underscores and whitespace, including the no-break space,
 * with a run of separators becoming one space, and each word is capitalised. Separators at either
 * end become a space instead of being dropped. The side changes some known keys: crypto spellings
 * read "Cryptos" among assets, and the debt side gives "Line of Credit" and shortens
 * "credit_card_debt".
 */
#include "app/widgets/charts/asset_class_label.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(AssetClassLabel, KnownKeysAndTheRuleForOthers) {
  struct Case {
    const char* key;
    const char* asset;
    const char* debt;
  };
  const Case cases[] = {
      {"student_loan", "Student Loan", "Student Loan"},
      {"", "Unknown", "Unknown"},
      {"cryptocurrency", "Cryptos", "Cryptocurrency"},
      {"crypto", "Cryptos", "Crypto"},
      {"cryptos", "Cryptos", "Cryptos"},
      {"credit_card", "Credit Card", "Credit Card"},
      {"credit_card_debt", "Credit Card Debt", "Credit Card"},
      {"real estate", "Real Estate", "Real Estate"},
      {"real_estate", "Real Estate", "Real Estate"},
      {"private equity", "Private Equity", "Private Equity"},
      {"_x", " X", " X"},
      {"x_", "X ", "X "},
      {"stocks", "Stocks", "Stocks"},
      {"STOCKS", "Stocks", "Stocks"},  // looked up lower-cased
      {"bonds", "Bonds", "Bonds"},
      {"cash", "Cash", "Cash"},
      {"debt", "Debt", "Debt"},
      {"line_of_credit", "Line Of Credit", "Line of Credit"},
      {"margin_debt", "Margin Debt", "Margin Debt"},
      {"overdraft", "Overdraft", "Overdraft"},
      {"mortgage", "Mortgage", "Mortgage"},
      {"Car__Loan \t 2024", "Car Loan 2024", "Car Loan 2024"},  // a run of separators is one
      {"épargne_logement", "Épargne Logement", "Épargne Logement"},
      {"a\u00a0b", "A B", "A B"},  // the no-break space separates too
  };
  // Each key is checked on both sides, and the message names the side so that a failure shows
  // which one differed.
  for (const auto& c : cases) {
    EXPECT_EQ(c.asset, labelForAssetClass(c.key, AllocationSide::kAssets)) << "asset: " << c.key;
    EXPECT_EQ(c.debt, labelForAssetClass(c.key, AllocationSide::kDebts)) << "debt: " << c.key;
  }
}

}  // namespace
}  // namespace vandrelle
