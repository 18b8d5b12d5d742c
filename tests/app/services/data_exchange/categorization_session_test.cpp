/*
 * Checks that a CategorizationSession, built once from the stored rules and custom categories,
 * gives the same categorize and normalizeCategory answers as the static CategorizationService
 * calls. A seeded Generator makes two thousand rules and a thousand descriptions from overlapping
 * pieces, so every run sees the same inputs. Each description is tried both as an expense and as
 * income. A second test stores new preferences after the session is built and shows that the
 * session keeps what it read at its start, while the plain calls see the new values.
 */
#include "app/services/data_exchange/categorization_session.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/services/data_exchange/categorization_service.h"
#include "app/services/preference_keys.h"
#include "platform/text/ascii.h"
#include "tests/app/services/data_exchange/preference_store_fixture.h"

namespace vandrelle {
namespace {

using preference_keys::kUserCategorizationRules;
using preference_keys::kUserCustomCategories;

class CategorizationSessionTest : public PreferenceStoreFixture {};

// Two custom categories as stored JSON text; only the first carries an isIncome flag.
constexpr char kCustomCategories[] =
    R"([{"id":"custom_1","name":"Crypto Gains","iconCodePoint":57344,"colorValue":1,"isIncome":true},)"
    R"({"id":"custom_2","name":"Food Bars","iconCodePoint":57344,"colorValue":1}])";

// Pieces that overlap each other and the built-in keywords, so that rules of
// equal length, rules inside rules and built-in matches all happen.
const std::vector<std::string> kPieces = {"bar", "co", "op", "lidl", "en", "i", "ven", "ice", "uber", "eats",
                                          "rent", "gym", "pos", "mi", "lano", "h&m", "caf", "fè", "a2a", "tim"};
// Words added to about half the descriptions, mixing digits, a plus sign, spaces and a non-ASCII
// upper-case word.
const std::vector<std::string> kDescriptionWords = {"esselunga", "uber eats", "netflix", "tennis", "venice",
                                                    "disney+",   "order",     "123",     "ÉPARGNE", "amazon"};
// The empty separator glues pieces into one word, e.g. "co" + "" + "op" gives "coop", which is how
// longer keywords grow out of shorter ones.
const std::vector<std::string> kSeparators = {"", " ", "-", "  ", "."};
// Rule targets with case variants, a leading space, an empty name, and the names of both custom
// categories, so normalization meets odd spellings as well as known names.
const std::vector<std::string> kRuleCategories = {
    "Groceries", "Shopping",         "restaurant",   "gifts",   "Gifts",  "Others", "Transports",
    "Food Bars", "Health Insurance", "Crypto Gains", " Travel", "",       "bars and restaurants", "GROCERIES"};

// All draws come from one mt19937 seeded in the constructor, so the order of calls fixes every
// value produced; reordering calls changes the inputs but not what the test asserts.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string keyword() { return join(kPieces, 1, 3); }
  // Zero to three pieces, then with chance one in two a word; one time in three the text is
  // returned as is, otherwise it is wrapped as " POS <text> <n>" with n in 0..999.
  std::string description() {
    std::string text = join(kPieces, 0, 3);
    if (chance(2)) text += " " + pick(kDescriptionWords);
    return chance(3) ? text : " POS " + text + " " + std::to_string(random_() % 1000);
  }
  nlohmann::ordered_json category() {
    // One rule in twenty maps to a number 0..9 instead of a category name.
    if (chance(20)) return static_cast<int>(random_() % 10);  // not text: taken as its JSON text
    return pick(kRuleCategories);
  }

 private:
  // True with chance one in oneIn; chance(2) holds for about half the draws.
  bool chance(unsigned oneIn) { return random_() % oneIn == 0; }
  const std::string& pick(const std::vector<std::string>& from) { return from[random_() % from.size()]; }
  std::string join(const std::vector<std::string>& from, unsigned fewest, unsigned most) {
    std::string text;
    // The count lies in [fewest, most]: for join(kPieces, 1, 3) it is 1 + r % 3, so 1, 2 or 3
    // pieces.
    const unsigned count = fewest + random_() % (most - fewest + 1);
    // No separator comes before the first piece.
    for (unsigned i = 0; i < count; ++i) text += (i ? pick(kSeparators) : "") + pick(from);
    // Half the joined texts are upper-cased, so rules and descriptions differ in case from each
    // other.
    return chance(2) ? asciiUpperCase(text) : text;
  }

  std::mt19937 random_;
};

TEST_F(CategorizationSessionTest, AnswersAsThePlainCallsForGeneratedRules) {
  Generator generate(2024);
  nlohmann::ordered_json rules = nlohmann::ordered_json::object();
  // A repeated keyword overwrites the earlier entry and keeps its first position in the ordered
  // object, so fewer than 2000 distinct rules may be stored.
  for (int i = 0; i < 2000; ++i) rules[generate.keyword()] = generate.category();
  store(kUserCategorizationRules, rules.dump());
  store(kUserCustomCategories, kCustomCategories);

  // Built only after both preferences are stored, so it reads the same data as the plain calls.
  const CategorizationSession session;
  for (int i = 0; i < 1000; ++i) {
    const std::string description = generate.description();
    for (const bool income : {false, true}) {
      // ASSERT stops at the first mismatch; the message shows the description and whether it was
      // tried as income.
      ASSERT_EQ(CategorizationService::categorize(description, income), session.categorize(description, income))
          << description << (income ? " (income)" : "");
      ASSERT_EQ(CategorizationService::normalizeCategory(description, income),
                session.normalizeCategory(description, income))
          << description << (income ? " (income)" : "");
    }
  }
  // The rule categories themselves are normalized too, covering the empty name, the leading space
  // and the case variants.
  for (const std::string& category : kRuleCategories) {
    for (const bool income : {false, true}) {
      EXPECT_EQ(CategorizationService::normalizeCategory(category, income), session.normalizeCategory(category, income))
          << category << (income ? " (income)" : "");
    }
  }
}

TEST_F(CategorizationSessionTest, KeepsThePreferencesReadAtItsStart) {
  store(kUserCategorizationRules, R"({"coop":"Shopping"})");
  // Built while only the "coop" → Shopping rule and no custom categories are stored.
  const CategorizationSession session;
  store(kUserCategorizationRules, R"({"coop":"Travel"})");
  store(kUserCustomCategories, kCustomCategories);

  EXPECT_EQ("Shopping", session.categorize("COOP Milano", false));
  EXPECT_EQ("Travel", CategorizationService::categorize("COOP Milano", false));
  // The session read no custom categories at its start, so "crypto gains" is not recognised and
  // falls back to Others.
  EXPECT_EQ("Others", session.normalizeCategory("crypto gains", true));
  EXPECT_EQ("Crypto Gains", CategorizationService::normalizeCategory("crypto gains", true));
}

}  // namespace
}  // namespace vandrelle
