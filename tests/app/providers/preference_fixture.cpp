#include "tests/app/providers/preference_fixture.h"

#include "app/models/asset_class.h"
#include "app/models/category.h"

namespace vandrelle::testkit {

PreferenceTest::PreferenceTest() {
  AppStorage::resetForTesting();
  pumpWait(AppStorage::init());
  Category::setCustomCategories({});
  AssetClass::setCustomAssetClasses({});
}

PreferenceTest::~PreferenceTest() {
  flushPreferences();
  Category::setCustomCategories({});
  AssetClass::setCustomAssetClasses({});
  AppStorage::resetForTesting();
}

void PreferenceTest::store(const std::string& key, const std::string& text) {
  pumpWait(AppStorage::setString(key, text));
}

std::optional<std::string> PreferenceTest::stored(const std::string& key) { return AppStorage::getString(key); }

// Writes go to the file one after another, each with every change made
// before it, so one more write finishing means the earlier ones are there.
void PreferenceTest::flushPreferences() { pumpWait(AppStorage::setString("test_flush", "1")); }

}  // namespace vandrelle::testkit
