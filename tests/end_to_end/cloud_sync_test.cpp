// The real program syncing its fresh store with the local backend server,
// seen from the settings page's cloud-sync block.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "embedding/app_entry_point.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

constexpr const char* kSynced = "Last sync completed";
constexpr const char* kWaiting = "Sync waiting";

TEST_F(RealProgram, TheSettingsPageReachesACompletedSyncAndTheServerHoldsTheUsersRow) {
  start();
  const unsigned long window = waitForWindow();
  ASSERT_NE(0u, window) << programErrors();
  AccessibleProgram program(VANDRELLE_APPLICATION_ID);

  ASSERT_TRUE(pumpUntil([&] { return program.press("More"); })) << programErrors();
  ASSERT_TRUE(pumpUntil([&] { return program.press("Settings"); })) << programErrors();
  // The anonymous session is there once the block offers to secure it.
  ASSERT_TRUE(pumpUntil([&] { return program.shows("Secure This Account"); }, std::chrono::seconds(30)))
      << programErrors() << program.outline();

  // The loop's first run may have started before the session and skipped:
  // then a tap on the status tile runs one.
  ASSERT_TRUE(pumpUntil([&] { return program.shows(kSynced) || program.shows(kWaiting); }, std::chrono::seconds(30)))
      << programErrors() << program.outline();
  if (program.shows(kWaiting)) {
    ASSERT_TRUE(program.press(kWaiting));
  }
  ASSERT_TRUE(pumpUntil([&] { return program.shows(kSynced); }, std::chrono::seconds(30)))
      << programErrors() << program.outline();
  // The More page has faded out once its tiles are gone; the block sits
  // below the general section, so the page is scrolled down to it.
  ASSERT_TRUE(pumpUntil([&] { return !program.shows("Import CSV"); })) << program.outline();
  const std::string id = std::to_string(window);
  EXPECT_EQ(0, std::system(("xdotool mousemove --window " + id + " 640 360 click --repeat 6 --delay 30 5").c_str()));
  pumpFor(std::chrono::milliseconds(500));
  const auto screenshot = artifactsDirectory() / "real_program_cloud_sync.png";
  EXPECT_EQ(0, std::system(("import -window " + id + " " + screenshot.string()).c_str()));

  // Other clients may share the server's port: only this program's user counts.
  const std::string user = storedSessionUser(supportFolder());
  ASSERT_NE("", user) << readFile(supportFolder() / "preferences.json");
  SqliteFile server(folder_.path() / "devbackend.db");
  EXPECT_EQ(std::vector<std::string>{user}, server.column("SELECT id FROM users WHERE id = '" + user + "'"));
  EXPECT_NE("", server.text("SELECT payload_hash FROM user_sync_state WHERE user_id = '" + user + "'"));
}

}  // namespace
}  // namespace vandrelle::testkit
