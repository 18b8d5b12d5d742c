#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/services/app_storage.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {

// A loaded preference store on a real file in a temporary data home, and no
// user categories or asset classes in the process-wide lists.
class PreferenceTest : public ::testing::Test {
 protected:
  PreferenceTest();
  ~PreferenceTest() override;

  static void store(const std::string& key, const std::string& text);
  static std::optional<std::string> stored(const std::string& key);
  // Waits until every preference write started so far is in the file.
  static void flushPreferences();

 private:
  TempDataHome home_;
};

}  // namespace vandrelle::testkit
