/*
 * Tests how CategorizationService picks a category for a transaction description and maps free
 * category text onto the available categories. The user's keyword rules and custom categories are
 * read from preference storage on each call. Cases set or remove that stored value with store and
 * forget before calling, because every row shares one store. After pumpWait finishes a
 * saveUserRules call, both AppStorage and the preference file on disk hold the normalised rules.
 * The helpers normalizeText, overlapScore, aliases and builtInKeywords run without the fixture.
 */
#include "app/services/data_exchange/categorization_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/services/preference_keys.h"
#include "platform/files/atomic_file.h"
#include "tests/app/services/data_exchange/preference_store_fixture.h"

namespace vandrelle {
namespace {

using preference_keys::kUserCategorizationRules;
using testkit::pumpWait;
using preference_keys::kUserCustomCategories;

class CategorizationServiceTest : public PreferenceStoreFixture {};

// A stored custom-category list with one complete income entry; the list further down whose second
// entry carries only an id is dropped as a whole.
constexpr char kCryptoGains[] =
    R"([{"id":"custom_1700000000000","name":"Crypto Gains","iconCodePoint":57344,"colorValue":4283215696,)"
    R"("isIncome":true}])";

struct CategorizeCase {
  const char* description;
  bool income;
  const char* storedRules;  // nullptr: none stored
  const char* expected;
};

// Stored rules are matched together with the built-in table. Swapping the two rules in the "milk
// farm" rows flips the result, so the order of the stored object decides ties. A rule's category
// comes out the way normalizeCategory maps text below: "restaurant" becomes Restaurants and Bars,
// and "Health Insurance" as an expense becomes Uncategorized.
const CategorizeCase kCategorizeCases[] = {
    {"POS ESSELUNGA MILANO", false, nullptr, "Groceries"},
    {"UBER EATS ORDER", false, nullptr, "Restaurants and Bars"},  // longer than "uber"
    {"UBER RIDE", false, nullptr, "Transportation"},
    {"", false, nullptr, "Uncategorized"},
    {"", true, nullptr, "Others"},
    {"!!! ---", false, nullptr, "Uncategorized"},  // nothing left after normalising
    {"Pagamento H&M", false, nullptr, "Shopping"},
    {"Disney+ monthly", false, nullptr, "Subscriptions"},
    {"BARBIERE MARIO", false, nullptr, "Restaurants and Bars"},  // "bar" inside a word
    {"VENICE", false, nullptr, "Transportation"},                // "eni" inside a word
    {"Lidl rent", false, nullptr, "Groceries"},                  // equal length, earlier in the table
    {"Stipendio marzo", true, nullptr, "Salary"},
    {"Regalo di compleanno", false, nullptr, "Gifts Received"},
    {"Bonifico a Mario", true, nullptr, "Transfers"},
    {"PAR\u212AING CENTRALE", false, nullptr, "Transportation"},  // KELVIN SIGN lower-cases to k
    {"Libreria Feltrinelli", false, nullptr, "Uncategorized"},
    {"Libreria Feltrinelli", true, nullptr, "Others"},
    {"POS ESSELUNGA", false, R"({"esselunga":"Shopping"})", "Shopping"},
    {"milk farm", false, R"({"farm":"Travel","milk":"Health"})", "Travel"},  // equal length, earlier rule
    {"milk farm", false, R"({"milk":"Health","farm":"Travel"})", "Health"},
    {"oat milk farm", false, R"({"milk":"Health","milk farm":"Travel"})", "Travel"},
    {"COOP Milano", false, R"({"coop":"restaurant"})", "Restaurants and Bars"},  // rule category through alias
    {"COOP Milano", false, R"({"":"Travel"})", "Groceries"},                       // empty keyword never matches
    {"Netflix", false, R"({"netflix":"Health Insurance"})", "Uncategorized"},
};

// Each row sets or clears the stored rules itself, because a rule left over from an earlier row
// would change later results.
TEST_F(CategorizationServiceTest, CategorizeFindsTheLongestKeywordRulesFirst) {
  for (const auto& c : kCategorizeCases) {
    if (c.storedRules) {
      store(kUserCategorizationRules, c.storedRules);
    } else {
      forget(kUserCategorizationRules);
    }
    // The income flag only matters when nothing matches: the same text gives Uncategorized as an
    // expense and Others as income.
    EXPECT_EQ(c.expected, CategorizationService::categorize(c.description, c.income))
        << c.description << (c.income ? " (income)" : "") << " with " << (c.storedRules ? c.storedRules : "no rules");
  }
}

struct NormalizeCategoryCase {
  const char* text;
  bool income;
  const char* customCategories;  // nullptr: none stored
  const char* expected;
};

// One shared word is too few for a match and two or more are enough. Gifts resolves by the income
// flag. Custom categories are offered only when the whole stored value parses as a list of
// complete entries; plain text or an object leaves just the defaults.
const NormalizeCategoryCase kNormalizeCategoryCases[] = {
    {"restaurants & bars", false, nullptr, "Restaurants and Bars"},  // shares 2 words
    {"Restaurant", false, nullptr, "Restaurants and Bars"},          // alias
    {"Salaries", true, nullptr, "Salary"},
    {"Bars and Restaurants", false, nullptr, "Restaurants and Bars"},  // shares 3 words
    {"Health Insurance", false, nullptr, "Uncategorized"},             // shares 1 word
    {"Health Insurance", true, nullptr, "Others"},
    {"GROCERIES", false, nullptr, "Groceries"},
    {"Transports", false, nullptr, "Transportation"},
    {"Others", false, nullptr, "Others"},
    {"Others", true, nullptr, "Others"},
    {"Gifts", true, nullptr, "Gifts Received"},
    {"Gifts", false, nullptr, "Gifts"},
    {"", false, nullptr, "Uncategorized"},
    {" \u00A0\t", true, nullptr, "Others"},  // only white space, the no-break space included
    {"crypto gains", true, kCryptoGains, "Crypto Gains"},
    {"crypto gains", true, nullptr, "Others"},
    {"crypto gains", false, "not json", "Uncategorized"},
    // One entry that cannot be read drops the whole list.
    {"crypto gains", false,
     R"([{"id":"custom_1","name":"Crypto Gains","iconCodePoint":57344,"colorValue":1},{"id":"custom_2"}])",
     "Uncategorized"},
    {"crypto gains", false, R"({"name":"Crypto Gains"})", "Uncategorized"},
    // A user category that normalises like a default gives its name.
    {"groceries", false, R"([{"id":"custom_1","name":"GROCERIES!","iconCodePoint":57344,"colorValue":1}])",
     "GROCERIES!"},
};

TEST_F(CategorizationServiceTest, NormalizeCategoryMapsTextOntoAnAvailableCategory) {
  for (const auto& c : kNormalizeCategoryCases) {
    // An empty string is stored rather than the key removed, so the rows without custom categories
    // run against an empty stored value.
    store(kUserCustomCategories, c.customCategories ? c.customCategories : "");
    EXPECT_EQ(c.expected, CategorizationService::normalizeCategory(c.text, c.income))
        << c.text << (c.income ? " (income)" : "") << " with " << (c.customCategories ? c.customCategories : "none");
  }
}

// There are 21 defaults, beginning with Salary. One readable custom entry makes 22, appended after
// the defaults.
TEST_F(CategorizationServiceTest, LoadAvailableCategoriesAddsReadableCustomCategories) {
  EXPECT_EQ(21u, CategorizationService::loadAvailableCategories().size());
  store(kUserCustomCategories, kCryptoGains);
  const auto categories = CategorizationService::loadAvailableCategories();
  ASSERT_EQ(22u, categories.size());
  EXPECT_EQ("Salary", categories.front().name());
  EXPECT_EQ("Crypto Gains", categories.back().name());
  // The isIncome flag from the stored JSON carries over into the loaded category.
  EXPECT_TRUE(categories.back().isIncome());
}

// Keys and values are trimmed, and keys are also normalised. A pair whose key normalises to
// nothing is not saved.
TEST_F(CategorizationServiceTest, SaveUserRulesStoresNormalisedNonEmptyRules) {
  pumpWait(CategorizationService::saveUserRules({{"  Coop!  ", "  Groceries  "}, {"   ", "Travel"}}));
  // The result is checked in AppStorage and in the preference file, where the key carries the
  // "vandrel." prefix, so the write must be on disk once pumpWait returns.
  EXPECT_EQ(R"({"coop":"Groceries"})", AppStorage::getString(kUserCategorizationRules));
  const auto onDisk = nlohmann::json::parse(readWholeFile(preferenceFile()));
  EXPECT_EQ(R"({"coop":"Groceries"})", onDisk.at(std::string("vandrel.") + kUserCategorizationRules));
}

// "COOP." normalises like "Coop", so its value replaces the earlier one but keeps the first
// position. A value of only white space, including a no-break space, drops the pair. The last key
// loses è and the quotes, while its value keeps its non-ASCII text.
TEST_F(CategorizationServiceTest, SaveUserRulesKeepsTheLaterValueInTheEarlierPlace) {
  pumpWait(CategorizationService::saveUserRules({{"Coop", "Shopping"},
                                                 {"lidl", "Groceries"},
                                                 {"COOP.", "Groceries"},
                                                 {"netflix", " \u00A0"},
                                                 {"Caffè \"Nero\"", "Bar ü"}}));
  EXPECT_EQ(R"({"coop":"Groceries","lidl":"Groceries","caff nero":"Bar ü"})",
            AppStorage::getString(kUserCategorizationRules));
  // loadUserRules gives back the same pairs in the same order, so order survives the round trip
  // through storage.
  EXPECT_EQ((CategoryRules{{"coop", "Groceries"}, {"lidl", "Groceries"}, {"caff nero", "Bar ü"}}),
            CategorizationService::loadUserRules());
}

TEST_F(CategorizationServiceTest, SaveUserRulesRefusesTextThatIsNotUtf8) {
  // The first save gives a known value to compare against once the broken save has thrown.
  pumpWait(CategorizationService::saveUserRules({{"coop", "Groceries"}}));
  try {
    // A value that is not valid UTF-8 makes the save throw std::invalid_argument through pumpWait,
    // leaving the earlier rules in place.
    pumpWait(CategorizationService::saveUserRules({{"lidl", "Groceries \xff"}}));
    ADD_FAILURE() << "the broken text was stored";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot store the categorisation rules"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(R"({"coop":"Groceries"})", AppStorage::getString(kUserCategorizationRules));
}

struct LoadRulesCase {
  const char* stored;  // nullptr: absent
  CategoryRules expected;
};

// Anything that is not a JSON object loads as no rules. Keys are normalised and merged, with the
// later value winning but the earlier place kept. Non-string values become their JSON text. A key
// that normalises to empty is kept on load, unlike on save.
const LoadRulesCase kLoadRulesCases[] = {
    {nullptr, {}},
    {"", {}},
    {"[1,2]", {}},
    {"{broken", {}},
    {R"("coop")", {}},
    {R"({"coop":"Groceries"})", {{"coop", "Groceries"}}},
    {R"({"Coop":"Groceries","COOP!":"Shopping"})", {{"coop", "Shopping"}}},
    {R"({"lidl":"A","coop":"B","Lidl":"C"})", {{"lidl", "C"}, {"coop", "B"}}},
    {R"({"lidl":"A","lidl":"B"})", {{"lidl", "B"}}},
    {R"({"a":1,"b":true,"c":null,"d":"X","e":{"lidl":"nested"}})",
     {{"a", "1"}, {"b", "true"}, {"c", "null"}, {"d", "X"}, {"e", R"({"lidl":"nested"})"}}},
    {R"({"!!":"Travel"})", {{"", "Travel"}}},
};

TEST_F(CategorizationServiceTest, LoadUserRulesNormalisesKeysAndIgnoresUnreadableText) {
  for (const auto& c : kLoadRulesCases) {
    if (c.stored) {
      store(kUserCategorizationRules, c.stored);
    } else {
      forget(kUserCategorizationRules);
    }
    EXPECT_EQ(c.expected, CategorizationService::loadUserRules()) << (c.stored ? c.stored : "absent");
  }
}

struct NormalizeTextCase {
  const char* text;
  const char* expected;
};

// Only ASCII a-z and 0-9 survive lower-casing. Each run of anything else becomes one space, and
// spaces at either end are trimmed, so "ÉPARGNE" loses its first letter without leaving a leading
// space.
const NormalizeTextCase kNormalizeTextCases[] = {
    {"H&M Milano", "h m milano"},
    {"  Coop!  ", "coop"},
    {"Disney+", "disney"},
    {"a\tb\n\n  c", "a b c"},
    {"ÉPARGNE", "pargne"},             // é is not a-z
    {"\u212AEBAB", "kebab"},           // KELVIN SIGN lower-cases to k
    {"\u0130STANBUL", "i stanbul"},    // İ lower-cases to i and a combining dot
    {"ＬＩＤＬ", ""},                  // full-width letters stay outside a-z
    {"A2A 24/7", "a2a 24 7"},
    {"", ""},
    {"\xff\xfe", ""},  // broken UTF-8
};

TEST(CategorizationService, NormalizeTextLowerCasesAndKeepsOnlyLettersAndDigits) {
  for (const auto& c : kNormalizeTextCases) {
    EXPECT_EQ(c.expected, CategorizationService::normalizeText(c.text)) << c.text;
  }
}

struct OverlapCase {
  const char* a;
  const char* b;
  int expected;
};

// Trace: "bars and restaurants" against "restaurants and bars" shares bars, and, restaurants,
// giving 3 whatever the word order. Empty text on either side scores 0.
const OverlapCase kOverlapCases[] = {
    {"restaurants bars", "restaurants and bars", 2},
    {"bars and restaurants", "restaurants and bars", 3},
    {"health insurance", "health", 1},
    {"bars bars bars", "bars", 1},  // distinct words
    {"bar", "bars", 0},             // whole words only
    {"", "health", 0},
    {"health", "", 0},
};

TEST(CategorizationService, OverlapScoreCountsDistinctSharedWords) {
  for (const auto& c : kOverlapCases) {
    EXPECT_EQ(c.expected, CategorizationService::overlapScore(c.a, c.b)) << c.a << " / " << c.b;
  }
}

// Both lists hold the same keys in the same order. Only the value for "gifts" follows the income
// flag, which is how Gifts becomes Gifts Received for income in normalizeCategory.
TEST(CategorizationService, AliasesDependOnTheIncomeFlagOnlyForGifts) {
  const CategoryRules income = CategorizationService::aliases(true);
  const CategoryRules expense = CategorizationService::aliases(false);
  ASSERT_EQ(22u, income.size());
  ASSERT_EQ(22u, expense.size());
  for (std::size_t i = 0; i < income.size(); ++i) {
    EXPECT_EQ(income[i].first, expense[i].first);
    if (income[i].first == "gifts") {
      EXPECT_EQ("Gifts Received", income[i].second);
      EXPECT_EQ("Gifts", expense[i].second);
    } else {
      EXPECT_EQ(income[i].second, expense[i].second) << income[i].first;
    }
  }
}

TEST(CategorizationService, BuiltInTableHoldsNinetySixNormalisedKeywordsInOrder) {
  const CategoryRules& table = CategorizationService::builtInKeywords();
  ASSERT_EQ(96u, table.size());
  EXPECT_EQ((std::pair<std::string, std::string>{"salary", "Salary"}), table.front());
  EXPECT_EQ((std::pair<std::string, std::string>{"giroconto", "Transfers"}), table.back());
  // Every keyword is already in normalizeText form, so it can be compared directly with a
  // normalised description; "h m" is what "H&M" becomes after that step.
  for (const auto& [keyword, category] : table) {
    EXPECT_EQ(CategorizationService::normalizeText(keyword), keyword) << category;
  }
  EXPECT_NE(std::find(table.begin(), table.end(), std::pair<std::string, std::string>{"h m", "Shopping"}), table.end());
  EXPECT_NE(std::find(table.begin(), table.end(), std::pair<std::string, std::string>{"disney", "Subscriptions"}),
            table.end());
}

}  // namespace
}  // namespace vandrelle
