/*
 * Checks normalizeAssetClass, which turns free asset-class text into a class id, and
 * isLiabilityAssetClass, which flags debt-like names. "Private Equity" comes out as private_equity
 * while plain "Equity" gives stocks, so the more specific rule is tried first. Empty text falls to
 * stocks. Unknown text is trimmed and lower-cased, with spaces turned into underscores and
 * non-ASCII letters kept.
 */
#include "app/services/data_exchange/asset_class_name.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct ClassCase {
  const char* text;
  const char* id;
};

const ClassCase kClassCases[] = {
    {"Private Equity", "private_equity"},
    {"ETF", "etf"},
    {"Ethereum", "cryptos"},
    {"Real Estate", "real_estate"},
    {"Student Loan", "debt"},
    {"Equity", "stocks"},
    {"Shares", "stocks"},
    {"", "stocks"},
    {"Mortgage", "debt"},
    {"Government Bonds", "bonds"},
    {"BTC", "cryptos"},
    {"Cash", "cash"},
    {"Credit Card", "debt"},
    {"stocks", "stocks"},
    {"  Art Collection ", "art_collection"},
    {"Œuvres d'Art", "œuvres_d'art"},
};

TEST(AssetClassName, NormalizeAssetClassAppliesTheRulesInOrder) {
  for (const auto& c : kClassCases) EXPECT_EQ(c.id, normalizeAssetClass(c.text)) << c.text;
}

struct LiabilityCase {
  const char* text;
  bool liability;
};

// The names the class table above sends to debt (loan, mortgage, credit card) are flagged here
// too, as are the plain words debt and liability, whatever their case. Empty text and asset
// classes such as stocks or real estate are not flagged.
const LiabilityCase kLiabilityCases[] = {
    {"Student Loan", true}, {"MORTGAGE", true}, {"debt", true},  {"Liability", true},
    {"Credit Card", true},  {"Stocks", false},  {"", false},     {"Real Estate", false},
};

TEST(AssetClassName, IsLiabilityAssetClassSpotsDebts) {
  for (const auto& c : kLiabilityCases) EXPECT_EQ(c.liability, isLiabilityAssetClass(c.text)) << c.text;
}

}  // namespace
}  // namespace vandrelle
