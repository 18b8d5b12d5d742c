// Two devices against one local server: A is the sync device driver in a
// process of its own, B is this process with the settings block on screen.
// B signs in, registers or links its account through the block's pages, by
// pointer clicks through the X server, and its sync runs at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/auth/auth_screen.h"
#include "app/screens/settings/cloud_sync_section.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/two_devices_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

constexpr char kEmail[] = "owner@example.com";
// Passes the registration rules (a capital, a digit) and the driver's words.
constexpr char kSecret[] = "Harbour-Lights7";

class SignInSyncTest : public testkit::TwoDevicesTest {
 protected:
  // A holds an account and an expense of its own; B, anonymous, too.
  void bothHoldTheirOwnData() {
    a_.command("account acc-a Checking");
    a_.command("add a-coffee acc-a 5");
    pumpWait(AuthService::signOut());
    pumpWait(AuthService::ensureInitialized());
    ASSERT_TRUE(AuthService::isAnonymous());
    world_.seedAccount(testkit::ScreenWorld::account("acc-b"));
    world_.seedTransactions({testkit::ScreenWorld::transaction("b-lunch", "acc-b", 12, false)});
  }

  void showSection() {
    section_ = Gtk::manage(new CloudSyncSection(world_.context()));
    world_.show(*section_);
    ASSERT_TRUE(testkit::waitUntilOnScreen(*section_));
  }

  // A click through the X server at the middle of the named widget, which
  // is searched on the top route, else in the block.
  void clickOn(const std::string& name) {
    Gtk::Widget* route = world_.modalHost().topContent();
    Gtk::Widget* widget = route ? WidgetFinder::findByName(*route, name) : nullptr;
    if (!widget) widget = &WidgetFinder::requireByName(*section_, name);
    ASSERT_TRUE(testkit::waitUntilOnScreen(*widget)) << name;
    testkit::clickWithPointer(*widget, widget->get_allocated_width() / 2, widget->get_allocated_height() / 2);
  }
  void fillField(const std::string& name, const std::string& text) {
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), name)).setText(text);
  }
  bool waitForRoute(const std::string& name) {
    return pumpUntil([&] {
      Gtk::Widget* route = world_.modalHost().topContent();
      return route && route->get_name() == name && route->get_mapped();
    });
  }

  std::string statusTitle() {
    Gtk::Widget* tile = WidgetFinder::findByName(*section_, "cloud_status");
    return tile ? WidgetFinder::labelText(*tile, "tile_title") : "";
  }
  // Holds B's exchange read of the sync row for a moment, so that the block
  // is seen while the run is in progress.
  void holdTheExchange() const {
    arm("hold", {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"query", "select=payload"},
                 {"milliseconds", 700}});
  }

  // The run that the sign-in started, seen in the block from "Syncing now"
  // to its end, without any sync asked for by the test.
  void expectTheBlockToShowARunAtOnce(const std::string& way) {
    EXPECT_TRUE(pumpUntil([&] { return statusTitle() == "Syncing now"; })) << "no run after the sign-in";
    saveShot("cloud_sync_running_after_" + way + "_light.png");
    ASSERT_TRUE(pumpUntil([&] { return !SyncService::isSyncRunning() && statusTitle() != "Syncing now"; }));
    saveShot("cloud_sync_done_after_" + way + "_light.png");
    EXPECT_FALSE(SyncService::status().lastError.has_value()) << *SyncService::status().lastError;
    EXPECT_TRUE(SyncService::status().lastSyncAt.has_value());
    EXPECT_EQ(1, requestsTo("POST", "/rest/v1/user_sync_state")) << "B's copy went up once";
  }

  // After one more round (A, then B), both stores hold every row made on
  // either device.
  void expectBothHoldEveryRow() {
    a_.sync();
    pumpWait(SyncService::performSync());
    ASSERT_FALSE(SyncService::status().lastError.has_value()) << *SyncService::status().lastError;
    expectBothHold({"a-coffee", "b-lunch"}, {{"acc-a", 5}, {"acc-b", 12}});
  }

  CloudSyncSection* section_ = nullptr;  // managed by the world's window
};

// How B comes to the registered account, each in a world of its own: a
// fresh server, device A and store of B.
enum class Way { signIn, registration, link };

struct SignInCase {
  const char* label;
  Way way;
};

class SignInSyncCases : public SignInSyncTest, public testing::WithParamInterface<SignInCase> {
 protected:
  void signInThroughThePage() {
    clickOn("cloud_sign_in");
    ASSERT_TRUE(waitForRoute("auth_screen"));
    fillField("auth_email", kEmail);
    fillField("auth_password", kSecret);
    holdTheExchange();
    clickOn("auth_submit");
  }
  void registerThroughThePage() {
    clickOn("cloud_sign_in");
    ASSERT_TRUE(waitForRoute("auth_screen"));
    clickOn("auth_mode_toggle");
    ASSERT_TRUE(pumpUntil([&] { return !dynamic_cast<AuthScreen&>(top()).isSigningIn(); }));
    fillField("auth_email", kEmail);
    fillField("auth_password", kSecret);
    fillField("auth_confirm_password", kSecret);
    holdTheExchange();
    clickOn("auth_submit");
  }
  void linkThroughTheDialog() {
    clickOn("cloud_secure_account");
    ASSERT_TRUE(waitForRoute("upgrade_account_dialog"));
    fillField("upgrade_email", kEmail);
    fillField("upgrade_password", kSecret);
    holdTheExchange();
    clickOn("upgrade_account_secure");
  }
};

TEST_P(SignInSyncCases, SyncsAtOnceAndTheBlockShowsTheRun) {
  const Way way = GetParam().way;
  bothHoldTheirOwnData();
  // Signing in finds the account made, and its data pushed, on A.
  if (way == Way::signIn) {
    a_.command(std::string("signup ") + kEmail + " " + kSecret);
    a_.sync();
  }
  showSection();
  clearRequests();
  if (way == Way::signIn) signInThroughThePage();
  if (way == Way::registration) registerThroughThePage();
  if (way == Way::link) linkThroughTheDialog();
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; })) << "the page or dialog closes";
  EXPECT_EQ(kEmail, AuthService::currentUser()->email.value_or(""));
  expectTheBlockToShowARunAtOnce(GetParam().label);
  if (way != Way::signIn) a_.command(std::string("signin ") + kEmail + " " + kSecret);
  expectBothHoldEveryRow();
}

INSTANTIATE_TEST_SUITE_P(Ways, SignInSyncCases,
                         testing::Values(SignInCase{"SignIn", Way::signIn},
                                         SignInCase{"Registration", Way::registration},
                                         SignInCase{"Link", Way::link}),
                         [](const testing::TestParamInfo<SignInCase>& info) { return info.param.label; });

}  // namespace
}  // namespace vandrelle
