/*
 * Tests LockScreen, which holds back its child widget until device authentication succeeds,
 * depending on the stored biometric setting. The fixture resets the theme and AppStorage around
 * each test. useDouble swaps BiomAuth's platform for a DeviceAuthenticationDouble, and its probes,
 * prompts, waiting, grant, refuse and fail let a test step through a prompt. makeLock builds a
 * LockScreen whose factory counts the children it makes and returns a named label standing in for
 * the shell. Most tests follow the same order: store the setting, install the double, make the
 * lock, show it, pump until the double is waiting, then answer.
 */
#include "app/screens/auth/lock_screen.h"

#include <gtkmm/label.h>

#include <memory>
#include <utility>
#include <stdexcept>

#include "app/widgets/theme_host.h"
#include "app/screens/auth/biom_auth.h"
#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/device_authentication_double.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class LockScreenTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    AppStorage::resetForTesting();
  }
  void TearDown() override {
    // The base teardown runs first, then the platform and storage are cleared so the next test
    // starts with neither.
    ScreenTest::TearDown();
    BiomAuth::setPlatformForTesting(nullptr);
    AppStorage::resetForTesting();
  }

  void storeLockSetting(const std::string& value) {
    // Storage must be initialised before the value is written, and each step is pumped to
    // completion.
    pumpWait(AppStorage::init());
    pumpWait(AppStorage::setString(preference_keys::kBiometricEnabled, value));
  }

  std::shared_ptr<testkit::DeviceAuthenticationDouble> useDouble() {
    auto platform = std::make_shared<testkit::DeviceAuthenticationDouble>();
    BiomAuth::setPlatformForTesting(platform);
    return platform;
  }

  LockScreen& makeLock() {
    // Each factory call increments childrenMade_, and the label's name lets showing() find it.
    lock_ = Gtk::manage(new LockScreen([this] {
      ++childrenMade_;
      auto* shell = Gtk::manage(new Gtk::Label("the shell"));
      shell->set_name("shell_stand_in");
      return shell;
    }));
    return *lock_;
  }

  bool showing(const std::string& name) {
    // A widget that is absent and one that is present but hidden both count as not showing.
    auto* widget = WidgetFinder::findByName(*lock_, name);
    return widget && WidgetFinder::isShowing(*widget);
  }

  testkit::TempDataHome home_;
  LockScreen* lock_ = nullptr;
  int childrenMade_ = 0;
};

TEST_F(LockScreenTest, WithTheLockOffTheChildIsThereBeforeTheFirstDrawAndThePlatformIsNotAsked) {
  // None of these values is exactly "true": the empty one stores nothing, and "TRUE" and "yes"
  // must still leave the lock open, as the checks below require.
  for (const char* setting : {"", "false", "TRUE", "yes"}) {
    // This clears the previous pass's stored value so each setting is tested alone.
    AppStorage::resetForTesting();
    if (*setting) storeLockSetting(setting);
    auto platform = useDouble();
    childrenMade_ = 0;
    LockScreen& lock = makeLock();
    EXPECT_TRUE(lock.isOpen()) << "setting '" << setting << "'";
    EXPECT_EQ(1, childrenMade_) << setting;
    EXPECT_NE(nullptr, dynamic_cast<Gtk::Label*>(lock.child())) << setting;
    // Zero probes means the lock decided from the setting alone.
    EXPECT_EQ(0, platform->probes) << setting;
    delete lock_;  // never shown; managed widgets without parent are the test's
  }
}

TEST_F(LockScreenTest, ANewChildTakesThePlaceOfTheOldOneWhichIsDestroyed) {
  useDouble();
  LockScreen& lock = makeLock();
  showInWindow(lock);
  ASSERT_TRUE(lock.isOpen());
  // The watch is taken on the current child before it is replaced.
  testkit::DestructionWatch old(*lock.child());
  // replaceChild calls the factory again, giving the second child counted below.
  lock.replaceChild();
  EXPECT_EQ(2, childrenMade_);
  EXPECT_TRUE(showing("shell_stand_in"));
  // The old child may be destroyed only after the main loop runs, so this is polled.
  EXPECT_TRUE(pumpUntil([&] { return old.destroyed(); }));
}

TEST_F(LockScreenTest, WithoutDeviceAuthenticationTheSpinnerShowsUntilTheProbeFailsThenTheShellOpens) {
  storeLockSetting("true");
  LockScreen& lock = makeLock();
  // Already busy and not open before it is shown, because the probe answers later on the main
  // loop.
  EXPECT_FALSE(lock.isOpen());
  EXPECT_TRUE(lock.isBusy());
  showInWindow(lock);  // the probe answers on the main loop: the spinner is drawn first
  // Either state is accepted, since the probe may already have answered by this point.
  EXPECT_TRUE(lock.isOpen() || showing("lock_spinner"));
  ASSERT_TRUE(pumpUntil([&] { return lock.isOpen(); }));
  // No double is installed here, so the probe goes to BiomAuth's default platform. It is expected
  // to fail, leaving one shell built.
  EXPECT_EQ(1, childrenMade_);
  EXPECT_TRUE(showing("shell_stand_in"));
}

TEST_F(LockScreenTest, ARefusedPromptShowsTheFailureAndUnlockAndAGrantedRetryShowsTheShell) {
  storeLockSetting("true");
  auto platform = useDouble();
  LockScreen& lock = makeLock();
  showInWindow(lock);
  // waiting() turns true once a prompt is pending on the double.
  ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
  EXPECT_TRUE(showing("lock_spinner"));
  EXPECT_FALSE(showing("unlock_button"));
  platform->refuse();
  ASSERT_TRUE(pumpUntil([&] { return !lock.isBusy(); }));
  EXPECT_FALSE(lock.isOpen());
  EXPECT_EQ("Vandrelle is Locked", WidgetFinder::labelText(lock, "lock_title"));
  EXPECT_TRUE(showing("lock_failure"));
  EXPECT_EQ("Authentication failed. Please try again.", WidgetFinder::labelText(lock, "lock_failure"));
  EXPECT_TRUE(showing("unlock_button"));
  EXPECT_FALSE(showing("lock_spinner"));
  Gtk::Widget& unlock = WidgetFinder::requireByName(lock, "unlock_button");
  EXPECT_EQ("Unlock", unlock.get_accessible()->get_name());

  ASSERT_TRUE(testkit::waitUntilOnScreen(unlock));
  WidgetFinder::click(unlock);
  // Clicking starts the next attempt at once, without pumping the loop.
  EXPECT_TRUE(lock.isBusy());
  EXPECT_FALSE(showing("lock_failure")) << "the failure text goes as a new attempt starts";
  ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
  platform->grant();
  ASSERT_TRUE(pumpUntil([&] { return lock.isOpen(); }));
  EXPECT_TRUE(showing("shell_stand_in"));
  // One shell in all: neither the refusal nor the retry builds another.
  EXPECT_EQ(0, childrenMade_ - 1);
}

// The theme is set before the page is built: the toolkit fades button
// colours, so a page restyled in place shows the old fill for a moment.
TEST_F(LockScreenTest, ScreenshotsOfTheRefusedLockInBothThemes) {
  storeLockSetting("true");
  auto platform = useDouble();
  for (const auto& [theme, file] : {std::pair{&AppTheme::lightTheme(), "lock_screen_failed_light.png"},
                                    std::pair{&AppTheme::darkTheme(), "lock_screen_failed_dark.png"}}) {
    ThemeHost::instance().apply(*theme);
    // Assigning a new window drops the previous one together with its lock, so each theme gets a
    // freshly built page.
    window_ = std::make_unique<Gtk::Window>();
    LockScreen& lock = makeLock();
    showInWindow(lock);
    ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
    platform->refuse();
    ASSERT_TRUE(pumpUntil([&] { return !lock.isBusy(); }));
    // Waits for a frame so the failure text and button are drawn before the capture.
    ASSERT_TRUE(testkit::waitForNextFrame(lock));
    testkit::saveScreenshot(*window_, file);
  }
}

TEST_F(LockScreenTest, EnterOnTheFocusedUnlockButtonStartsAnotherAttempt) {
  storeLockSetting("true");
  auto platform = useDouble();
  LockScreen& lock = makeLock();
  showInWindow(lock);
  ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
  platform->refuse();
  ASSERT_TRUE(pumpUntil([&] { return !lock.isBusy(); }));
  // Focus moves to the unlock button after the refusal, so Return on the window activates it.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::requireByName(lock, "unlock_button").is_focus(); }));
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  // A second recorded prompt shows another attempt began.
  EXPECT_TRUE(pumpUntil([&] { return platform->prompts.size() == 2; }));
}

TEST_F(LockScreenTest, AnErrorOfThePromptShowsTheSameFailureText) {
  storeLockSetting("true");
  auto platform = useDouble();
  LockScreen& lock = makeLock();
  showInWindow(lock);
  ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
  // An exception from the prompt leads to the same failure text as a refusal.
  platform->fail(std::make_exception_ptr(std::runtime_error("NotAvailable")));
  ASSERT_TRUE(pumpUntil([&] { return !lock.isBusy(); }));
  EXPECT_FALSE(lock.isOpen());
  EXPECT_EQ("Authentication failed. Please try again.", lock.failureText());
}

TEST_F(LockScreenTest, ADeviceWithoutAnyAuthenticationOpensWithoutAPrompt) {
  storeLockSetting("true");
  auto platform = useDouble();
  platform->biometrics = false;
  platform->deviceSupported = false;
  LockScreen& lock = makeLock();
  showInWindow(lock);
  ASSERT_TRUE(pumpUntil([&] { return lock.isOpen(); }));
  // With neither capability reported, two probes are counted and no prompt is ever made.
  EXPECT_EQ(2, platform->probes);
  EXPECT_TRUE(platform->prompts.empty());
}

TEST_F(LockScreenTest, APromptAsksWithTheReasonAndAcceptsTheDeviceCode) {
  storeLockSetting("true");
  auto platform = useDouble();
  // With biometrics off, the prompt must also allow the device code, so biometricOnly is false.
  platform->biometrics = false;  // the device's PIN or password alone
  LockScreen& lock = makeLock();
  showInWindow(lock);
  ASSERT_TRUE(pumpUntil([&] { return platform->waiting(); }));
  ASSERT_EQ(1u, platform->prompts.size());
  const AuthenticationPrompt& prompt = platform->prompts.front();
  EXPECT_EQ("Please authenticate to access Vandrelle", prompt.reason);
  EXPECT_FALSE(prompt.useErrorDialogs);
  EXPECT_TRUE(prompt.stickyAuth);
  EXPECT_TRUE(prompt.sensitiveTransaction);
  EXPECT_FALSE(prompt.biometricOnly);
  platform->grant();
  EXPECT_TRUE(pumpUntil([&] { return lock.isOpen(); }));
}

}  // namespace
}  // namespace vandrelle
