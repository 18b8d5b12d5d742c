/*
 * Checks the asset-class notifier: what it shows and stores from the preference store, how adding
 * and removing classes rewrite the stored lists, and how unreadable stored lists are handled. The
 * PreferenceTest fixture supplies store and stored for raw preference text, and each test builds
 * its own ProviderContainer. The visible list is compared by ids: the defaults that are not
 * hidden, followed by the user classes. Reading the provider also fills AssetClass's static custom
 * classes, which the tests check through customAssetClasses and getById.
 */
#include "app/providers/asset_class_provider.h"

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
using AssetClassesNotifierTest = PreferenceTest;

// Ids keep the order of the given classes, so a difference in order fails the comparisons.
std::vector<std::string> classIdsOf(const std::vector<AssetClass>& classes) {
  std::vector<std::string> ids;
  for (const auto& assetClass : classes) ids.push_back(assetClass.id());
  return ids;
}

// Keeps the defaults' order and leaves out the hidden ids.
std::vector<std::string> defaultClassIdsWithout(const std::vector<std::string>& hidden) {
  std::vector<std::string> ids;
  for (const auto& assetClass : AssetClass::defaultAssetClasses()) {
    if (std::find(hidden.begin(), hidden.end(), assetClass.id()) == hidden.end()) ids.push_back(assetClass.id());
  }
  return ids;
}

// ids is taken by value and returned extended, so the caller's list is untouched.
std::vector<std::string> withExtraClasses(std::vector<std::string> ids, const std::vector<std::string>& more) {
  ids.insert(ids.end(), more.begin(), more.end());
  return ids;
}

TEST_F(AssetClassesNotifierTest, NoPreferencesGiveTheDefaultsAndNoUserClasses) {
  ProviderContainer container;
  // With nothing stored, every default is shown and no user class is registered.
  EXPECT_EQ(defaultClassIdsWithout({}), classIdsOf(container.read(assetClassesProvider)));
  EXPECT_TRUE(AssetClass::customAssetClasses().empty());
}

// Building needs only the preference store, so the engine's lookups know a
// user-defined liability class before any ledger work runs.
TEST_F(AssetClassesNotifierTest, FirstValueFromThePreferencesMakesUserClassesKnownToLookups) {
  // art omits both flags and is still read, unlike an entry that has only an id.
  store(keys::kUserCustomAssetClasses,
        R"([{"id":"heloc","name":"HELOC","isLiability":true,"usesAppreciationRate":true},{"id":"art","name":"Art"}])");
  // bonds is hidden from the defaults, and the user classes follow the defaults in their stored
  // order.
  store(keys::kUserDeletedDefaultAssetClasses, R"(["bonds"])");
  ProviderContainer container;
  EXPECT_EQ(withExtraClasses(defaultClassIdsWithout({"bonds"}), {"heloc", "art"}), classIdsOf(container.read(assetClassesProvider)));
  EXPECT_TRUE(AssetClass::getById("heloc").isLiability());
  EXPECT_EQ("art", AssetClass::getById("art").id());
}

TEST_F(AssetClassesNotifierTest, AddClassStoresItWithoutFilteringAndShowsIt) {
  ProviderContainer container;
  auto& notifier = assetClassesProvider.notifierIn(container);
  // cash is also the id of a default, and adding stores it anyway.
  notifier.addClass(AssetClass("cash", "Cash"));
  EXPECT_EQ(withExtraClasses(defaultClassIdsWithout({}), {"cash"}), classIdsOf(container.read(assetClassesProvider)));
  // The stored entry writes both flags explicitly, false here.
  EXPECT_EQ(R"([{"id":"cash","name":"Cash","isLiability":false,"usesAppreciationRate":false}])",
            stored(keys::kUserCustomAssetClasses));

  // The id is a default's: removing it hides the default and keeps the user class.
  notifier.removeClass("cash");
  // The result is the defaults minus cash, with the user's cash at the end.
  EXPECT_EQ(withExtraClasses(defaultClassIdsWithout({"cash"}), {"cash"}), classIdsOf(container.read(assetClassesProvider)));
  EXPECT_EQ(R"(["cash"])", stored(keys::kUserDeletedDefaultAssetClasses));
  EXPECT_EQ(std::vector<std::string>{"cash"}, classIdsOf(AssetClass::customAssetClasses()));
}

TEST_F(AssetClassesNotifierTest, RemovingAUserClassRewritesTheUserList) {
  ProviderContainer container;
  auto& notifier = assetClassesProvider.notifierIn(container);
  notifier.addClass(AssetClass("art", "Art"));
  notifier.addClass(AssetClass("wine", "Wine"));
  // art is a user id that is not a default, so the stored user list is rewritten without it.
  notifier.removeClass("art");
  EXPECT_EQ(withExtraClasses(defaultClassIdsWithout({}), {"wine"}), classIdsOf(container.read(assetClassesProvider)));
  EXPECT_EQ(R"([{"id":"wine","name":"Wine","isLiability":false,"usesAppreciationRate":false}])",
            stored(keys::kUserCustomAssetClasses));
  // After the removal, looking up art returns the cash class, which is getById's result for an id
  // it does not know.
  EXPECT_EQ("cash", AssetClass::getById("art").id());
}

TEST_F(AssetClassesNotifierTest, UnreadableStoredListsAreLoggedKeptAsideAndCountAsEmpty) {
  // This entry has only an id, which makes the whole user list unreadable; [true] holds a hidden
  // id that is not text.
  store(keys::kUserCustomAssetClasses, R"([{"id":"art"}])");
  store(keys::kUserDeletedDefaultAssetClasses, "[true]");
  ProviderContainer container;
  // Capture starts before the first read and the notifier calls, so a log line from any of them is
  // caught.
  testing::internal::CaptureStderr();
  EXPECT_EQ(defaultClassIdsWithout({}), classIdsOf(container.read(assetClassesProvider)));
  auto& notifier = assetClassesProvider.notifierIn(container);
  notifier.addClass(AssetClass("wine", "Wine"));
  notifier.removeClass("loan");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Failed to load custom asset classes: ")) << log;
  EXPECT_NE(std::string::npos, log.find("Failed to load deleted default asset classes: ")) << log;
  // The raw texts are copied under the key name with _unreadable appended.
  EXPECT_EQ(R"([{"id":"art"}])", stored("user_custom_asset_classes_unreadable"));
  EXPECT_EQ("[true]", stored("user_deleted_default_asset_classes_unreadable"));
  // The unreadable hidden list counts as empty, so the new write holds only loan.
  EXPECT_EQ(R"(["loan"])", stored(keys::kUserDeletedDefaultAssetClasses));
}

}  // namespace
}  // namespace vandrelle::testkit
