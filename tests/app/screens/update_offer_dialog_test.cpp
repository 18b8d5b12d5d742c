/*
 * Tests the update offer. A check fetches a manifest from a local HTTP server, and when its
 * version is newer it shows a dialog whose buttons either store the version as put off or hand the
 * manifest's link to the URL launcher. The fixture points the update host variable at the server
 * and routes the launcher channel to a recorder through a messenger. It also shows a plain box
 * page named as the shell inside a modal host, so open dialogs can be counted by depth. offered
 * runs a check and waits for its dialog, and offersAnything runs one to its end and reports
 * whether any route appeared. Storage is reset in setup and teardown, so a put-off version never
 * carries over between tests.
 */
#include "app/screens/update_offer_dialog.h"

#include <gtkmm/box.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/shell/app_shell.h"
#include "app/widgets/theme_host.h"
#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "app/services/update_check_service.h"
#include "app/shell/shell_background_work.h"
#include "app/shell/url_launcher.h"
#include "embedding/messenger.h"
#include "embedding/url_launcher_plugin.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;
namespace keys = preference_keys;

constexpr char kLink[] = "https://downloads.example.org/vandrelle-1.2.0-linux.tar.gz?build=7";

// The host's URL-launcher channel as a test sees it: every link asked for,
// answered with success or with the error set.
struct RecordingLauncher {
  // Every link asked for, in the order the launches arrived.
  std::vector<std::string> links;
  std::optional<std::string> error;

  static VandrelleReply handle(const gchar* method, const gchar* argument, gpointer self) {
    auto& launcher = *static_cast<RecordingLauncher*>(self);
    // Methods other than "launch" are answered as not implemented and are not recorded.
    if (std::string(method) != "launch") return vandrelle_reply_not_implemented();
    // A null argument is recorded as an empty string, so it still counts as one launch.
    launcher.links.emplace_back(argument ? argument : "");
    // With error set, the link is still recorded before the error is returned.
    return launcher.error ? vandrelle_reply_error(launcher.error->c_str()) : vandrelle_reply_success("true");
  }
};

std::string manifest(const std::string& version, const std::string& link = kLink) {
  // The values are pasted into the JSON unescaped, so callers pass plain text; e.g.
  // manifest("1.2.0") gives version "1.2.0" with the default link.
  return R"({"version":")" + version + R"(","linux_url":")" + link + R"("})";
}

class UpdateOfferDialogTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    AppStorage::resetForTesting();
    // Reset first, then init, so each test starts with no stored preferences.
    pumpWait(AppStorage::init());
    messenger_.setHandler(VANDRELLE_URL_LAUNCHER_CHANNEL, &RecordingLauncher::handle, &launcher_, nullptr);
    // Launch calls from the app now go through messenger_ and reach the recorder.
    UrlLauncher::useMessenger(messenger_.table());
    shell_ = Gtk::manage(new Gtk::Box());
    shell_->set_name("stand_in_shell");
    rig_.setPage(*shell_);
    showInWindow(rig_.modalHost());
  }
  void TearDown() override {
    ScreenTest::TearDown();
    // The launcher is unhooked after the base teardown, so nothing launched during teardown
    // reaches a recorder that is about to go away.
    UrlLauncher::useMessenger(nullptr);
    pumpWait(AppStorage::setString("test_flush", "1"));
    AppStorage::resetForTesting();
  }

  void publish(const std::string& body) { server_.answer("GET", "/latest.json", {.body = body}); }

  // Runs the check and waits until its dialog is up.
  Gtk::Widget& offered() {
    // The task is kept in flow_ so it outlives this call and a test can later wait for it to
    // finish.
    flow_ = offerUpdate(rig_.modalHost(), *shell_);
    EXPECT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 1; }));
    Gtk::Widget& dialog = WidgetFinder::requireByName(*rig_.modalHost().topContent(), "update_dialog");
    EXPECT_TRUE(testkit::waitUntilOnScreen(dialog));
    return dialog;
  }
  // Runs the check to its end and tells whether it offered anything.
  bool offersAnything() {
    bool shown = false;
    // The flow is local here; the poll stops when the task ends or as soon as any route appears.
    auto flow = offerUpdate(rig_.modalHost(), *shell_);
    EXPECT_TRUE(pumpUntil([&] {
      // shown is latched, so a dialog that appears and closes between polls still counts as an
      // offer.
      shown = shown || rig_.modalHost().depth() > 0;
      return flow.isReady() || shown;
    }));
    return shown;
  }
  // In the dialog on top (a closed one may still wait to be destroyed).
  Gtk::Widget& inDialog(const char* name) { return WidgetFinder::requireByName(*rig_.modalHost().topContent(), name); }
  void click(const char* name) { WidgetFinder::click(inDialog(name)); }
  bool dialogClosed() { return pumpUntil([&] { return rig_.modalHost().depth() == 0; }); }

  testkit::TempDataHome home_;
  testkit::LocalHttpServer server_;
  // Declared after server_, so the server's base URL exists when the variable is set; members are
  // built in declaration order.
  testkit::ScopedEnvironmentVariable host_{UpdateCheckService::kUpdateHostVariable, server_.baseUrl()};
  RecordingLauncher launcher_;
  embedding::Messenger messenger_;
  testkit::TestScreenContext rig_;
  Gtk::Box* shell_ = nullptr;
  // Starts as a task over an empty function, so flow_ holds a value before offered assigns a real
  // check to it.
  Task<void> flow_ = Task<void>::capture([] {});
};

TEST_F(UpdateOfferDialogTest, ANewerManifestOffersItWithTheVersionsAndTwoButtons) {
  // The padded version is shown trimmed in the message checked below.
  publish(manifest(" 1.2.0 "));
  Gtk::Widget& dialog = offered();
  EXPECT_EQ("Update available", WidgetFinder::labelText(dialog, "update_title"));
  EXPECT_EQ("A newer version (1.2.0) is available. You are on 1.0.0.", WidgetFinder::labelText(dialog, "update_message"));
  Gtk::Widget& later = WidgetFinder::requireByName(dialog, "update_later");
  Gtk::Widget& download = WidgetFinder::requireByName(dialog, "update_download");
  EXPECT_EQ("Later", WidgetFinder::labelText(later));
  EXPECT_EQ("Download update", WidgetFinder::labelText(download));
  EXPECT_EQ("Later", later.get_accessible()->get_name());
  EXPECT_EQ("Download update", download.get_accessible()->get_name());
  EXPECT_TRUE(download.get_style_context()->has_class("dialog-filled"));
  // y is shared by both calls because only the horizontal order is compared.
  int laterX = 0, downloadX = 0, y = 0;
  ASSERT_TRUE(later.translate_coordinates(dialog, 0, 0, laterX, y));
  ASSERT_TRUE(download.translate_coordinates(dialog, 0, 0, downloadX, y));
  EXPECT_LT(laterX, downloadX) << "\"Later\" first";
  testkit::saveScreenshot(*window_, "update_dialog_light.png");
  ThemeHost::instance().apply(AppTheme::darkTheme());
  // Waiting a frame after the theme change lets the dark shot show the new colours.
  ASSERT_TRUE(testkit::waitForNextFrame(dialog));
  testkit::saveScreenshot(*window_, "update_dialog_dark.png");
}

TEST_F(UpdateOfferDialogTest, LaterStoresTheVersionSoItIsNotOfferedAgainButANewerOneIs) {
  publish(manifest("1.2.0"));
  offered();
  click("update_later");
  EXPECT_TRUE(dialogClosed());
  EXPECT_TRUE(pumpUntil([&] { return flow_.isReady(); }));
  EXPECT_EQ("1.2.0", AppStorage::getString(keys::kDismissedUpdateVersion));
  EXPECT_TRUE(launcher_.links.empty());

  // The put-off version is not offered again.
  EXPECT_FALSE(offersAnything()) << "1.2.0 was put off";
  publish(manifest("1.2.0 "));
  // A trailing space must still match the stored version.
  EXPECT_FALSE(offersAnything()) << "the trimmed version is compared";
  publish(manifest("1.2.1"));
  Gtk::Widget& dialog = offered();
  EXPECT_EQ("A newer version (1.2.1) is available. You are on 1.0.0.", WidgetFinder::labelText(dialog, "update_message"));
}

TEST_F(UpdateOfferDialogTest, DownloadHandsExactlyTheManifestsLinkToTheLauncherAndStoresNothing) {
  publish(manifest("1.2.0"));
  offered();
  click("update_download");
  EXPECT_TRUE(dialogClosed());
  EXPECT_EQ(std::vector<std::string>{kLink}, launcher_.links);
  EXPECT_EQ(std::nullopt, AppStorage::getString(keys::kDismissedUpdateVersion));
  // Nothing was stored, so the same version is offered again.
  EXPECT_TRUE(offersAnything()) << "the same offer comes again next time";
}

TEST_F(UpdateOfferDialogTest, ALinkThatIsNotAnAbsoluteHttpsLinkIsNotOpenedAndTheDialogStaysOpen) {
  // Each link fails the absolute https rule in its own way: another scheme, plain http, a relative
  // path, https without a host, a script scheme and plain text.
  for (const char* link : {"file:///home/user/.bashrc", "http://downloads.example.org/v.tar.gz", "/latest/v.tar.gz",
                           "https:v.tar.gz", "javascript:alert(1)", "not a link at all"}) {
    // The dialog is shown directly, with no manifest check, so each link reaches the Download
    // button as is.
    showUpdateOfferDialog(rig_.modalHost(), AppUpdateInfo{"1.2.0", "1.0.0", link});
    ASSERT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 1; })) << link;
    ASSERT_TRUE(testkit::waitUntilOnScreen(inDialog("update_download")));
    click("update_download");
    testkit::pumpPending();
    // The depth is still 1 after the click, so the dialog stayed open.
    EXPECT_EQ(1u, rig_.modalHost().depth()) << link;
    EXPECT_TRUE(launcher_.links.empty()) << link;
    // The dialog is closed by hand so the next link starts on an empty host.
    rig_.modalHost().dismissTop();
    EXPECT_TRUE(dialogClosed());
  }
}

TEST_F(UpdateOfferDialogTest, ALauncherErrorLeavesTheDialogOpen) {
  // With a launcher error, the link is recorded but the dialog must stay open.
  launcher_.error = "No handler for https links";
  publish(manifest("1.2.0"));
  offered();
  click("update_download");
  testkit::pumpPending();
  EXPECT_EQ(std::vector<std::string>{kLink}, launcher_.links);
  EXPECT_EQ(1u, rig_.modalHost().depth());
  click("update_later");
  EXPECT_TRUE(dialogClosed());
}

TEST_F(UpdateOfferDialogTest, EscapeOrAClickOutsideClosesItAndStoresNothing) {
  publish(manifest("1.2.0"));
  offered();
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(dialogClosed());
  offered();
  // The click lands at 5,5 on the scrim, outside the dialog.
  WidgetFinder::clickAt(WidgetFinder::requireByName(rig_.modalHost(), "modal_scrim"), 5, 5);
  EXPECT_TRUE(dialogClosed());
  // Both ways of closing end the flow without storing a put-off version or launching anything.
  EXPECT_TRUE(pumpUntil([&] { return flow_.isReady(); }));
  EXPECT_EQ(std::nullopt, AppStorage::getString(keys::kDismissedUpdateVersion));
  EXPECT_TRUE(launcher_.links.empty());
}

TEST_F(UpdateOfferDialogTest, TabMovesFromLaterToDownloadAndEnterPressesIt) {
  publish(manifest("1.2.0"));
  offered();
  Gtk::Widget& later = inDialog("update_later");
  Gtk::Widget& download = inDialog("update_download");
  EXPECT_TRUE(later.is_focus()) << "the keyboard starts in the dialog";
  WidgetFinder::pressKey(*window_, GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return download.is_focus(); }));
  ASSERT_TRUE(testkit::waitForNextFrame(download));
  testkit::saveScreenshot(*window_, "update_dialog_keyboard_focus_light.png");
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  EXPECT_TRUE(dialogClosed());
  EXPECT_EQ(std::vector<std::string>{kLink}, launcher_.links);
}

TEST_F(UpdateOfferDialogTest, NoOfferOfTheSameOrAnOlderVersionOrWithoutALink) {
  // Six bodies: the same version, the same version with a build suffix, an older one, an empty
  // link, no link, and a number in place of the version string.
  for (const std::string& body : {manifest("1.0.0"), manifest("1.0.0+99"), manifest("0.9"), manifest("1.2.0", ""),
                                  std::string(R"({"version":"1.2.0"})"), std::string(R"({"version":1.2,"linux_url":"https://example.org/v"})")}) {
    publish(body);
    EXPECT_FALSE(offersAnything()) << body;
  }
  // Six bodies give six requests, so no check retries its fetch.
  EXPECT_EQ(6u, server_.requests().size()) << "one request per check";
}

TEST_F(UpdateOfferDialogTest, AServerThatNeverAnswersShowsNothingAndTheCheckEndsWithinEightSeconds) {
  server_.answer("GET", "/latest.json", {.neverAnswer = true});
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(offersAnything());
  // The 8500 ms bound leaves half a second above the 8-second request limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(8500))
      << "the manifest request is bounded by its 8-second limit";
}

TEST_F(UpdateOfferDialogTest, NothingIsShownOnceTheShellIsGone) {
  // The 300 ms delay gives the test time to replace the page before the manifest comes back.
  server_.answer("GET", "/latest.json", {.body = manifest("1.2.0"), .delay = std::chrono::milliseconds(300)});
  auto flow = offerUpdate(rig_.modalHost(), *shell_);
  // The page is swapped while the request is still pending.
  rig_.setPage(*Gtk::manage(new Gtk::Box()));  // the shell goes
  ASSERT_TRUE(pumpUntil([&] { return flow.isReady(); }));
  testkit::pumpPending();
  EXPECT_EQ(0u, rig_.modalHost().depth());
}

TEST_F(UpdateOfferDialogTest, TheShellOffersTheUpdateAfterItsFirstFrame) {
  publish(manifest("1.2.0"));
  // A real AppShell is used here, so the check is the one it starts on its own after its first
  // frame.
  auto* shell = Gtk::manage(new AppShell(rig_.context(), applicationShellBackgroundWork()));
  rig_.setPage(*shell);
  ASSERT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 1; }));
  EXPECT_NE(nullptr, WidgetFinder::findByName(*rig_.modalHost().topContent(), "update_dialog"));
  // Exactly one request shows the shell ran the check once.
  EXPECT_EQ(1u, server_.requests().size());
}

}  // namespace
}  // namespace vandrelle
