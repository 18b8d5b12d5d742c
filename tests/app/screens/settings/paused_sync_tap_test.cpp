// Two devices against one server: while B's sync is paused, a tap on its
// status tile (a pointer click through the X server) moves nothing and says
// so; switched on again, the same tap brings A's rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/settings/cloud_sync_section.h"
#include "app/screens/settings/sync_status_texts.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/preference_keys.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/two_devices_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class PausedSyncTap : public testkit::TwoDevicesTest {
 protected:
  void showSection() {
    section_ = Gtk::manage(new CloudSyncSection(world_.context()));
    world_.show(*section_);
    ASSERT_TRUE(testkit::waitUntilOnScreen(*section_));
  }
  void clickOn(const std::string& name) {
    Gtk::Widget& widget = WidgetFinder::requireByName(*section_, name);
    ASSERT_TRUE(testkit::waitUntilOnScreen(widget)) << name;
    testkit::clickWithPointer(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
  }
  std::string titleOf(const std::string& name) {
    Gtk::Widget* tile = WidgetFinder::findByName(*section_, name);
    return tile ? WidgetFinder::labelText(*tile, "tile_title") : "";
  }
  // The next snack bar's message once one other than `before` shows.
  std::string nextSnackBar(const std::string& before = "") {
    SnackBarHost& host = world_.snackBarHost();
    const bool shown = pumpUntil([&] { return host.current() && host.current()->message != before; });
    return shown ? host.current()->message : "";
  }

  CloudSyncSection* section_ = nullptr;  // managed by the world's window
};

TEST_F(PausedSyncTap, WhilePausedATapMovesNothingAndClaimsNoSync) {
  a_.command("signup owner@example.com Harbour-Lights7");
  a_.command("account acc-a Checking");
  a_.command("add a-coffee acc-a 5");
  a_.sync();
  pumpWait(AuthService::signIn("owner@example.com", "Harbour-Lights7"));
  pumpWait(SyncService::performSync());
  ASSERT_EQ((std::vector<std::string>{"a-coffee"}), idsOf(stateHere(), "transactions"));
  a_.command("add a-tea acc-a 3");
  a_.sync();

  world_.setPreference(preference_keys::kSyncPaused, "true");
  showSection();
  ASSERT_EQ("Sync Paused", titleOf("cloud_pause"));
  clearRequests();
  clickOn("cloud_status");
  EXPECT_EQ(CloudSyncSection::kSyncPausedText, nextSnackBar()) << "a paused tap claims no completed sync";
  EXPECT_TRUE(pumpUntil([&] { return titleOf("cloud_status") == "Sync paused"; }));
  EXPECT_EQ(0, requestsTo("GET", "/rest/v1/") + requestsTo("POST", "/rest/v1/")) << "nothing was sent";
  EXPECT_EQ((std::vector<std::string>{"a-coffee"}), idsOf(stateHere(), "transactions")) << "nothing came";

  clickOn("cloud_pause_switch");
  ASSERT_TRUE(pumpUntil([&] { return titleOf("cloud_pause") == "Sync Active"; }));
  clickOn("cloud_status");
  // The pause flag is a preference the document carries, so B's side changed
  // too: the run merges, and says so.
  EXPECT_EQ(syncDoneMessage(SyncService::status()), nextSnackBar(CloudSyncSection::kSyncPausedText));
  EXPECT_TRUE(SyncService::status().lastSyncAt.has_value());
  EXPECT_EQ((std::vector<std::string>{"a-coffee", "a-tea"}), idsOf(stateHere(), "transactions"));
  a_.sync();
  expectBothHold({"a-coffee", "a-tea"}, {{"acc-a", 8}});
}

}  // namespace
}  // namespace vandrelle
