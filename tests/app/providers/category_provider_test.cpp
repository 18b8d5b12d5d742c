/*
 * Checks the category notifier against the preference store: the first list it shows, the filter
 * that drops categories of an old catalogue, how adding and removing rewrite the stored lists, and
 * what happens to unreadable stored text. Stored user lists are built with storedListOf from
 * Category::toMap, so they have the same format the notifier writes. Each test or case builds a
 * fresh ProviderContainer; its first read loads both preference keys and registers the user
 * categories in Category's static list.
 */
#include "app/providers/category_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/services/preference_keys.h"
#include "platform/state/provider_container.h"
#include "tests/app/providers/preference_fixture.h"

namespace vandrelle::testkit {
namespace {

namespace keys = preference_keys;
using CategoriesNotifierTest = PreferenceTest;

// All user categories share one icon and one colour, so only id and name tell them apart.
Category userCategory(const std::string& id, const std::string& name) {
  return Category(id, name, IconGlyph(0xE5CA), ArgbColor(0xFF123456));
}

std::vector<std::string> categoryIdsOf(const std::vector<Category>& categories) {
  std::vector<std::string> ids;
  for (const auto& category : categories) ids.push_back(category.id());
  return ids;
}

std::vector<std::string> defaultCategoryIdsWithout(const std::vector<std::string>& hidden) {
  std::vector<std::string> ids;
  for (const auto& category : Category::defaultCategories()) {
    if (std::find(hidden.begin(), hidden.end(), category.id()) == hidden.end()) ids.push_back(category.id());
  }
  return ids;
}

std::vector<std::string> withExtraCategories(std::vector<std::string> ids, const std::vector<std::string>& more) {
  ids.insert(ids.end(), more.begin(), more.end());
  return ids;
}

// Produces a compact JSON array of toMap objects, the same text the notifier is expected to store.
std::string storedListOf(const std::vector<Category>& categories) {
  auto array = nlohmann::ordered_json::array();
  for (const auto& category : categories) array.push_back(category.toMap());
  return array.dump();
}

TEST_F(CategoriesNotifierTest, NoPreferencesGiveTheDefaultsAndNoUserCategories) {
  ProviderContainer container;
  EXPECT_EQ(defaultCategoryIdsWithout({}), categoryIdsOf(container.read(categoriesProvider)));
  EXPECT_TRUE(Category::customCategories().empty());
}

TEST_F(CategoriesNotifierTest, FirstValueIsTheVisibleDefaultsThenTheStoredUserCategories) {
  // custom_2 is stored before custom_1 and is shown first, so stored order is kept rather than
  // sorted.
  store(keys::kUserCustomCategories, storedListOf({userCategory("custom_2", "Rent"), userCategory("custom_1", "Gym")}));
  // no_such_default matches no default and is ignored.
  store(keys::kUserDeletedDefaultCategories, R"(["pets","travel","no_such_default"])");
  ProviderContainer container;
  EXPECT_EQ(withExtraCategories(defaultCategoryIdsWithout({"pets", "travel"}), {"custom_2", "custom_1"}),
            categoryIdsOf(container.read(categoriesProvider)));
  EXPECT_EQ((std::vector<std::string>{"custom_2", "custom_1"}), categoryIdsOf(Category::customCategories()));
  // The lower-case rent finds the category named Rent, so the name lookup ignores letter case.
  EXPECT_EQ("custom_2", Category::getByName("rent").id());
}

// The old catalogue's ids and names, compared exactly, leave the user list.
TEST_F(CategoriesNotifierTest, LegacyFilterDropsOldIdsAndNamesExactly) {
  // Dropped are the id food and the names Pets, Salaries and Restaurants and Bars. custom_3 named
  // pets and the id Food differ from those only in case, so they stay.
  store(keys::kUserCustomCategories,
        storedListOf({userCategory("food", "Meals"), userCategory("custom_1", "Pets"),
                      userCategory("custom_2", "Salaries"), userCategory("custom_3", "pets"),
                      userCategory("Food", "Groceries"), userCategory("custom_4", "Restaurants and Bars")}));
  ProviderContainer container;
  EXPECT_EQ(withExtraCategories(defaultCategoryIdsWithout({}), {"custom_3", "Food"}), categoryIdsOf(container.read(categoriesProvider)));
  EXPECT_EQ((std::vector<std::string>{"custom_3", "Food"}), categoryIdsOf(Category::customCategories()));
}

TEST_F(CategoriesNotifierTest, AddCategoryStoresItAndShowsItAfterTheDefaults) {
  ProviderContainer container;
  // The provider is read before adding, so the add works on a list that is already loaded.
  container.read(categoriesProvider);
  categoriesProvider.notifierIn(container).addCategory(userCategory("custom_7", "Groceries"));
  EXPECT_EQ(withExtraCategories(defaultCategoryIdsWithout({}), {"custom_7"}), categoryIdsOf(container.read(categoriesProvider)));
  EXPECT_EQ(std::vector<std::string>{"custom_7"}, categoryIdsOf(Category::customCategories()));
  // The integers are written in decimal, 0xE5CA as 58826 and 0xFF123456 as 4279383126, and both
  // flags are false.
  EXPECT_EQ(R"([{"id":"custom_7","name":"Groceries","iconCodePoint":58826,"iconFontFamily":"MaterialIcons",)"
            R"("colorValue":4279383126,"isInvestment":false,"isIncome":false}])",
            stored(keys::kUserCustomCategories));
}

// Stored, but dropped at once by the load that adding runs; the next change
// of the user list leaves it out of the stored text too.
TEST_F(CategoriesNotifierTest, AddedLegacyCategoryIsStoredButNeverShown) {
  // Each legacy category is added through a fresh container, and the previous pass has left the
  // stored user list as []. Education is one of the old names too.
  for (const auto& legacy : {userCategory("custom_1", "Pets"), userCategory("custom_2", "Education"),
                             userCategory("custom_3", "Salaries"), userCategory("food", "Food")}) {
    ProviderContainer container;
    auto& notifier = categoriesProvider.notifierIn(container);
    notifier.addCategory(legacy);
    // Nothing is shown beyond the defaults.
    EXPECT_EQ(defaultCategoryIdsWithout({}), categoryIdsOf(container.read(categoriesProvider))) << legacy.name();
    // The stored text still contains the legacy id.
    EXPECT_NE(std::string::npos, stored(keys::kUserCustomCategories)->find(legacy.id())) << legacy.name();
    // custom_none matches nothing, yet the call rewrites the stored list to [].
    notifier.removeCategory("custom_none");
    EXPECT_EQ("[]", stored(keys::kUserCustomCategories)) << legacy.name();
  }
}

TEST_F(CategoriesNotifierTest, RemovingADefaultHidesItOnce) {
  ProviderContainer container;
  auto& notifier = categoriesProvider.notifierIn(container);
  notifier.removeCategory("groceries");
  // The second removal of groceries adds nothing.
  notifier.removeCategory("groceries");
  notifier.removeCategory("pets");
  // Hidden ids are stored in removal order, without duplicates.
  EXPECT_EQ(R"(["groceries","pets"])", stored(keys::kUserDeletedDefaultCategories));
  EXPECT_EQ(defaultCategoryIdsWithout({"groceries", "pets"}), categoryIdsOf(container.read(categoriesProvider)));
}

TEST_F(CategoriesNotifierTest, RemovingAUserCategoryRewritesTheUserList) {
  store(keys::kUserCustomCategories, storedListOf({userCategory("custom_1", "Rent"), userCategory("custom_2", "Gym")}));
  ProviderContainer container;
  auto& notifier = categoriesProvider.notifierIn(container);
  // custom_1 is a user id rather than a default, so only the user list is rewritten.
  notifier.removeCategory("custom_1");
  EXPECT_EQ(withExtraCategories(defaultCategoryIdsWithout({}), {"custom_2"}), categoryIdsOf(container.read(categoriesProvider)));
  EXPECT_EQ(storedListOf({userCategory("custom_2", "Gym")}), stored(keys::kUserCustomCategories));
  EXPECT_EQ(std::vector<std::string>{"custom_2"}, categoryIdsOf(Category::customCategories()));

  notifier.removeCategory("neither_default_nor_user");
  EXPECT_EQ(storedListOf({userCategory("custom_2", "Gym")}), stored(keys::kUserCustomCategories));
  // The hidden-id key was never written, so neither removal touched it.
  EXPECT_EQ(std::nullopt, stored(keys::kUserDeletedDefaultCategories));
}

TEST_F(CategoriesNotifierTest, UnreadableStoredListsAreLoggedAndCountAsEmpty) {
  struct Case {
    const char* label;
    const char* key;
    std::string text;
    const char* message;
  };
  // The element holds only id, name and iconCodePoint, and lacking colorValue and the other fields
  // makes the whole list unreadable, not just that element.
  const std::string missingColour = R"([{"id":"custom_1","name":"Rent","iconCodePoint":1}])";
  const Case cases[] = {
      {"user list not JSON", keys::kUserCustomCategories, "[{", "Failed to load custom categories: "},
      {"user list not an array", keys::kUserCustomCategories, "{}", "Failed to load custom categories: "},
      {"element not an object", keys::kUserCustomCategories, "[1]", "Failed to load custom categories: "},
      {"element without colorValue", keys::kUserCustomCategories, missingColour, "Failed to load custom categories: "},
      {"hidden ids not JSON", keys::kUserDeletedDefaultCategories, "pets", "Failed to load deleted default categories: "},
      {"hidden id not text", keys::kUserDeletedDefaultCategories, R"(["pets",3])",
       "Failed to load deleted default categories: "},
  };
  for (const auto& c : cases) {
    // Both keys get readable text first, then the case overwrites one of them, so each case breaks
    // only one list.
    store(keys::kUserCustomCategories, storedListOf({userCategory("custom_9", "Rent")}));
    store(keys::kUserDeletedDefaultCategories, R"(["pets"])");
    store(c.key, c.text);
    const bool userListBroken = std::string(c.key) == keys::kUserCustomCategories;
    // A container per case makes each read a fresh load.
    ProviderContainer container;
    testing::internal::CaptureStderr();
    const auto ids = categoryIdsOf(container.read(categoriesProvider));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(c.message)) << c.label << ": " << log;
    // A broken user list leaves the defaults minus pets with no user category; a broken hidden
    // list shows every default plus custom_9.
    const auto expected = userListBroken ? defaultCategoryIdsWithout({"pets"}) : withExtraCategories(defaultCategoryIdsWithout({}), {"custom_9"});
    EXPECT_EQ(expected, ids) << c.label;
  }
}

// The first write that replaces an unreadable list copies it aside first.
TEST_F(CategoriesNotifierTest, UnreadableListIsKeptAsideBeforeItIsReplaced) {
  // The stored element lacks the icon and colour fields, and the hidden list is a JSON string
  // rather than an array, so both are unreadable.
  store(keys::kUserCustomCategories, R"([{"id":"custom_1","name":"Rent"}])");
  store(keys::kUserDeletedDefaultCategories, R"("pets")");
  ProviderContainer container;
  testing::internal::CaptureStderr();
  auto& notifier = categoriesProvider.notifierIn(container);
  // The unreadable user list counts as empty, so the stored list becomes custom_2 alone.
  notifier.addCategory(userCategory("custom_2", "Gym"));
  notifier.removeCategory("pets");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(R"([{"id":"custom_1","name":"Rent"}])", stored("user_custom_categories_unreadable"));
  EXPECT_EQ(R"("pets")", stored("user_deleted_default_categories_unreadable"));
  // The log names the key that holds the copy.
  EXPECT_NE(std::string::npos, log.find("user_custom_categories_unreadable")) << log;
  EXPECT_EQ(storedListOf({userCategory("custom_2", "Gym")}), stored(keys::kUserCustomCategories));
  // The unreadable hidden text counted as empty, so the new list holds only pets.
  EXPECT_EQ(R"(["pets"])", stored(keys::kUserDeletedDefaultCategories));

  notifier.addCategory(userCategory("custom_3", "Rent"));
  // A later write leaves the copy holding the first unreadable text.
  EXPECT_EQ(R"([{"id":"custom_1","name":"Rent"}])", stored("user_custom_categories_unreadable"));
}

}  // namespace
}  // namespace vandrelle::testkit
