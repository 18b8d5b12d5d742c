#include "app/services/data_exchange/currency_code.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct CurrencyCase {
  const char* text;
  const char* code;
};

const CurrencyCase kCurrencyCases[] = {
    {"usd", "USD"},
    {"US$", "USD"},            // two letters remain: the sign decides
    {"\xE2\x82\xAC", "EUR"},   // €
    {"\xC2\xA3", "GBP"},       // £
    {"EURO", "CHF"},           // four letters keep the fallback
    {"", "CHF"},
    {" gbp ", "GBP"},
    {"E.U.R", "EUR"},
    {"12 \xE2\x82\xAC", "EUR"},
    {"x", "CHF"},
};

TEST(CurrencyCode, NormalizeCurrencyReadsCodesAndSigns) {
  for (const auto& c : kCurrencyCases) EXPECT_EQ(c.code, normalizeCurrency(c.text, "CHF")) << c.text;
}

}  // namespace
}  // namespace vandrelle
