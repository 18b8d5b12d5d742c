/*
 * Tests the root VandrelleApp widget shown in a test window. It must open behind the lock screen
 * with a shell whose modal host, snack bar host and provider container are the ones its context
 * hands out, name the application, follow the theme mode and the desktop's dark preference, and
 * rebuild its shell on request. Each test starts from freshly reset and initialised AppStorage and
 * the light theme. The fixture counts the two callbacks the app is built with, so tests can wait
 * until a shell has begun its work.
 */
#include "app/app.h"

#include <glibmm/miscutils.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <string>
#include <vector>

#include "app/shell/app_shell.h"
#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "app/screens/auth/lock_screen.h"
#include "app/services/app_storage.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class VandrelleAppTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // AppStorage is reset before init so that no value stored by an earlier test, such as a theme
    // mode, is seen here. Init is awaited so storage is ready before a test writes to it or builds
    // the app.
    AppStorage::resetForTesting();
    pumpWait(AppStorage::init());
    // Every test starts on the light palette, which the theme-following test checks before it
    // switches to dark.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
  void TearDown() override {
    ScreenTest::TearDown();
    // Reset again after the window is gone, so that no stored value outlives this test.
    AppStorage::resetForTesting();
  }

  VandrelleApp& show() {
    // Gtk::manage hands the app's lifetime to the window it is shown in. The two lambdas count
    // sync starts and update checks, one of each per shell, which the tests poll with pumpUntil.
    app_ = Gtk::manage(new VandrelleApp(container_, {[this] { ++syncStarts_; }, [this](AppShell&) { ++updateChecks_; }}));
    // The title is set before showing so the naming test can check that the app leaves it as set.
    window_->set_title("vandrelle");
    showInWindow(*app_);
    return *app_;
  }

  // Palettes are told apart by their background colour alone, so these checks rely on the light
  // and dark backgrounds differing.
  bool showsDarkPalette() { return ThemeHost::instance().colors().background == AppTheme::of(AppTheme::darkTheme()).background; }
  bool showsLightPalette() {
    return ThemeHost::instance().colors().background == AppTheme::of(AppTheme::lightTheme()).background;
  }

  testkit::TempDataHome home_;
  // The same container is passed to the app, so tests reach providers such as the theme mode
  // through it directly.
  ProviderContainer container_;
  VandrelleApp* app_ = nullptr;
  int syncStarts_ = 0;
  int updateChecks_ = 0;
};

TEST_F(VandrelleAppTest, OpensTheShellThroughTheLockWithTheModalAndSnackBarHostsAtTheRoot) {
  VandrelleApp& app = show();
  EXPECT_TRUE(app.lockScreen().isOpen());
  ASSERT_NE(nullptr, app.shell());
  EXPECT_TRUE(app.shell()->is_ancestor(app.modalHost()));
  EXPECT_EQ(&app.modalHost(), &app.context().modalHost());
  EXPECT_EQ(&app.snackBarHost(), &app.context().snackBarHost());
  EXPECT_EQ(&container_, &app.context().container());
  EXPECT_EQ("page_0", app.shell()->pageStack().get_visible_child_name());
  // The counters are bumped asynchronously after the shell is built, so they are polled rather
  // than read at once.
  EXPECT_TRUE(pumpUntil([&] { return syncStarts_ == 1 && updateChecks_ == 1; }));
}

TEST_F(VandrelleAppTest, NamesTheApplicationVandrelleAndLeavesTheWindowTitle) {
  show();
  EXPECT_EQ("Vandrelle", Glib::get_application_name());
  EXPECT_EQ("vandrelle", window_->get_title());
}

TEST_F(VandrelleAppTest, FollowsTheThemeSettingWhileRunning) {
  show();
  EXPECT_TRUE(showsLightPalette()) << "system mode on a light desktop";
  themeModeProvider.notifierIn(container_).setTheme(ThemeMode::dark);
  // The check also waits until ThemeHost stops animating, so the palette compared is the final one
  // and not a transition frame.
  EXPECT_TRUE(pumpUntil([&] { return !ThemeHost::instance().animating() && showsDarkPalette(); }));
  themeModeProvider.notifierIn(container_).setTheme(ThemeMode::light);
  EXPECT_TRUE(pumpUntil([&] { return !ThemeHost::instance().animating() && showsLightPalette(); }));
}

TEST_F(VandrelleAppTest, TheSystemModeFollowsTheDesktopsDarkPreference) {
  auto settings = Gtk::Settings::get_default();
  show();
  // Flipping the GTK setting stands for the desktop changing its preference. Nothing is stored, so
  // the app is in system mode and must follow it.
  settings->property_gtk_application_prefer_dark_theme() = true;
  EXPECT_TRUE(pumpUntil([&] { return !ThemeHost::instance().animating() && showsDarkPalette(); }));
  settings->property_gtk_application_prefer_dark_theme() = false;
  EXPECT_TRUE(pumpUntil([&] { return !ThemeHost::instance().animating() && showsLightPalette(); }));
}

TEST_F(VandrelleAppTest, AStoredThemeModeIsShownFromTheFirstFrame) {
  // Stored before show and checked without pumping, so the very first palette drawn must already
  // be dark.
  pumpWait(AppStorage::setString("theme_mode", "ThemeMode.dark"));
  show();
  EXPECT_TRUE(showsDarkPalette());
}

TEST_F(VandrelleAppTest, ReplacingTheShellClosesTheRoutesAndStartsTheNewShellsWorkAgain) {
  VandrelleApp& app = show();
  ASSERT_TRUE(pumpUntil([&] { return syncStarts_ == 1 && updateChecks_ == 1; }));
  // Selects the "more" page, shown as page_4, so the new shell can be checked to open on the same
  // index.
  showPageIndex(container_, page_index::kMore);
  AppShell* first = app.shell();
  // The watch is set up before the replacement because the old shell pointer is not usable
  // afterwards.
  testkit::DestructionWatch firstWatch(*first);
  // A pushed page modal stands for an open route. The depth check below proves that replacing the
  // shell closes it.
  app.modalHost().push(ModalKind::page, *Gtk::manage(new Gtk::Label("second factor")), [] {});
  app.context().replaceShell();
  EXPECT_EQ(0u, app.modalHost().depth());
  ASSERT_NE(nullptr, app.shell());
  EXPECT_NE(first, app.shell());
  EXPECT_EQ("page_4", app.shell()->pageStack().get_visible_child_name()) << "the index outlives the shell";
  EXPECT_TRUE(pumpUntil([&] { return syncStarts_ == 2 && updateChecks_ == 2; }));
  // The old shell is destroyed later than the replacement call, so the test pumps until the watch
  // sees it go.
  EXPECT_TRUE(pumpUntil([&] { return firstWatch.destroyed(); })) << "the replaced shell goes";
}

}  // namespace
}  // namespace vandrelle
