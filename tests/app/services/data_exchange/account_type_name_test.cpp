/*
 * Checks how free account-type text maps onto the five type names. normalizeAccountType gives the
 * caller's second argument back for anything unknown, while recognizedAccountType gives no value
 * instead. The cases show that case and outer spaces are ignored, that inner spaces turn into
 * underscores, and that several synonyms fold onto one type.
 */
#include "app/services/data_exchange/account_type_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vandrelle {
namespace {

struct TypeCase {
  const char* text;
  const char* type;
};

// When the result is "fallback", the second argument passed to normalizeAccountType came back
// unchanged because no type matched.
const TypeCase kTypeCases[] = {
    {"Credit Card", "line_of_credit"},
    {"Savings", "savings"},
    {"line of credit", "line_of_credit"},
    {"Current", "fallback"},
    {"", "fallback"},
    {"  CHECKING ", "checking"},
    {"Broker", "broker"},
    {"equity", "equity"},
    {"Investment", "broker"},
    {"asset", "broker"},
    {"Loan", "line_of_credit"},
    {"Mortgage", "line_of_credit"},
    {"liability", "line_of_credit"},
    {"debt", "line_of_credit"},
    {"line_of_credit", "line_of_credit"},
    {"credit  card", "fallback"},  // each space becomes "_"
};

TEST(AccountTypeName, NormalizeAccountTypeMapsNamesToTheFiveTypes) {
  for (const auto& c : kTypeCases) EXPECT_EQ(c.type, normalizeAccountType(c.text, "fallback")) << c.text;
}

// An unknown or empty name gives std::nullopt here rather than a default, so a caller can tell a
// miss from a real match.
TEST(AccountTypeName, RecognizedAccountTypeTellsUnknownNamesApart) {
  EXPECT_EQ(std::optional<std::string>("line_of_credit"), recognizedAccountType("Credit Card"));
  EXPECT_EQ(std::nullopt, recognizedAccountType("Current"));
  EXPECT_EQ(std::nullopt, recognizedAccountType(""));
}

}  // namespace
}  // namespace vandrelle
