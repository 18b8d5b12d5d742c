/*
 * Checks the two import normalizers against tables of raw text and expected value: account types
 * fold into checking, savings, broker, equity or line_of_credit, and asset classes go through
 * ordered keyword rules. Text that matches no asset-class rule comes back lower-cased, with spaces
 * as underscores.
 */
#include "app/services/ledger/imported_value_normalizers.h"

#include <gtest/gtest.h>

#include "app/models/asset_class.h"

namespace vandrelle {
namespace {

struct NormalizerCase {
  const char* text;
  const char* expected;
};

// Text is trimmed and lower-cased before matching. Investment-like words give broker, and credit,
// loan, mortgage, liability or debt wording gives line_of_credit. Anything unknown, even empty
// text or "real_estate", falls back to checking.
constexpr NormalizerCase kAccountTypeCases[] = {
    {"checking", "checking"},
    {"savings", "savings"},
    {"broker", "broker"},
    {"equity", "equity"},
    {"line_of_credit", "line_of_credit"},
    {" Savings\t", "savings"},
    {"Line of Credit", "line_of_credit"},
    {"Investment", "broker"},
    {"asset", "broker"},
    {"Credit Card", "line_of_credit"},
    {"credit-card-debt", "line_of_credit"},
    {"LOAN", "line_of_credit"},
    {"mortgage", "line_of_credit"},
    {"liability", "line_of_credit"},
    {"debt", "line_of_credit"},
    {"real_estate", "checking"},
    {"", "checking"},
    {"Current", "checking"},
};

TEST(ImportedValueNormalizers, AccountTypesFoldIntoTheFiveTypes) {
  for (const auto& c : kAccountTypeCases) EXPECT_EQ(c.expected, normalizeImportedAccountType(c.text)) << c.text;
}

// Rules are tried in order, so "Methanol" lands in cryptos through "eth", and a bare "Equity" is
// stocks while private-equity wording is caught first; blank text is stocks.
constexpr NormalizerCase kAssetClassCases[] = {
    {"", "stocks"},
    {"   ", "stocks"},
    {"crypto", "cryptos"},
    {"Cryptocurrency", "cryptos"},
    {"Private Equity", "private_equity"},
    {"private-equity", "private_equity"},
    {"Equity, private", "private_equity"},
    {"Real Estate", "real_estate"},
    {"real-estate", "real_estate"},
    {"Commercial real estate", "real_estate"},
    {"Stock options", "stocks"},
    {"Shares", "stocks"},
    {"Government Bonds", "bonds"},
    {"Crypto wallet", "cryptos"},
    {"BTC", "cryptos"},
    {"Methanol", "cryptos"},  // contains "eth"
    {"Cash Reserve", "cash"},
    {"Credit Card", "credit_card_debt"},
    {"Home Mortgage", "mortgage"},
    {"Car Loan", "loan"},
    {"Student Debt", "debt"},
    {"Other Liability", "debt"},
    {"Equity", "stocks"},
    {"Gold Bars", "gold_bars"},
    {"ÉPARGNE Logement", "épargne_logement"},
};

TEST(ImportedValueNormalizers, AssetClassesFollowTheFirstMatchingRule) {
  for (const auto& c : kAssetClassCases) EXPECT_EQ(c.expected, normalizeImportedAssetClass(c.text)) << c.text;
}

// Every default id must come back unchanged, so a new default whose id an earlier rule would
// rewrite fails here.
TEST(ImportedValueNormalizers, EveryDefaultAssetClassKeepsItsId) {
  for (const auto& assetClass : AssetClass::defaultAssetClasses())
    EXPECT_EQ(assetClass.id(), normalizeImportedAssetClass(assetClass.id())) << assetClass.id();
}

}  // namespace
}  // namespace vandrelle
