/*
 * Each test starts with AppStorage reset and then initialised, waiting on the main loop until it
 * is done, and ends with another reset so no state passes to the next test. store and forget wait
 * the same way, so a test can read the file straight after them.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/services/app_storage.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {

// A loaded preference store on a real file in a temporary data home.
class PreferenceStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppStorage::resetForTesting();
    testkit::pumpWait(AppStorage::init());
  }
  void TearDown() override { AppStorage::resetForTesting(); }

  static void store(const std::string& key, const std::string& text) {
    testkit::pumpWait(AppStorage::setString(key, text));
  }
  static void forget(const std::string& key) { testkit::pumpWait(AppStorage::remove(key)); }
  // The file that backs the store, inside this test's temporary support directory.
  std::filesystem::path preferenceFile() const { return home_.supportDirectory() / "preferences.json"; }

  testkit::TempDataHome home_;
};

}  // namespace vandrelle
