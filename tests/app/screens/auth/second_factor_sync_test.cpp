// A factor enrolled on device A holds the account's other sessions to a
// second factor: device B, signed in with the password before, is led to
// the verification page by its next sync, its next start, or a token
// refresh that brings the factor, and syncs again once the code is in.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/app.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "app/shell/app_shell.h"
#include "platform/backend/backend_client.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/two_devices_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

constexpr char kSignUp[] = "signup owner@example.com Harbour-Lights7";

// What brings B to the factor.
enum class Moment { nextSync, nextStart, tokenRefresh };

struct MomentCase {
  const char* label;
  Moment moment;
};

class SecondFactorSync : public testkit::TwoDevicesTest, public testing::WithParamInterface<MomentCase> {
 protected:
  // The application as B runs it: its shell's first frame starts the loop.
  VandrelleApp& startApp() {
    app_ = Gtk::manage(new VandrelleApp(world_.container(), {applicationShellBackgroundWork().startSyncLoop, {}}));
    world_.show(*app_, 1280, 860);
    EXPECT_TRUE(pumpUntil([&] { return app_->shell() != nullptr; }));
    return *app_;
  }
  // B's application ends and starts again on the same data folder: a new
  // backend client restores the stored session as it was. The sync engine
  // stays, since the world's providers follow its one status stream.
  void restart() {
    world_.show(*Gtk::manage(new Gtk::Label("closed")));
    app_ = nullptr;
    BackendClient::resetForTesting();
    initializeBackendClient(server_->url(), testkit::TestDevBackend::kAnonKey);
    ASSERT_TRUE(AuthService::isLoggedIn()) << "the stored session came back";
    startApp();
  }
  bool waitForRunEnd() {
    return pumpUntil([] { return SyncService::status().lastSyncAt.has_value() && !SyncService::isSyncRunning(); });
  }
  MfaVerifyScreen* verificationPage() { return dynamic_cast<MfaVerifyScreen*>(app_->modalHost().topContent()); }

  VandrelleApp* app_ = nullptr;  // managed by the world's window
};

TEST_P(SecondFactorSync, LeadsTheOtherDeviceToTheVerificationPageAndSyncsAfterIt) {
  a_.command(kSignUp);
  a_.command("account acc-a Checking");
  a_.command("add a-coffee acc-a 5");
  a_.sync();
  pumpWait(AuthService::signIn("owner@example.com", "Harbour-Lights7"));
  startApp();
  ASSERT_TRUE(waitForRunEnd());
  ASSERT_EQ((std::vector<std::string>{"a-coffee"}), idsOf(stateHere(), "transactions")) << "B pulled A's data";

  const auto factor = a_.command("enrol Phone");
  a_.command("verify " + factor["factor"].get<std::string>() + " " + codeNow(factor["secret"]));
  a_.command("add a-tea acc-a 3");
  a_.sync();

  switch (GetParam().moment) {
    case Moment::nextSync:
      SyncService::performSync().then([] {}, [](std::exception_ptr) {});
      break;
    case Moment::nextStart:
      restart();
      break;
    case Moment::tokenRefresh:
      pumpWait(AuthService::refreshSession());
      SyncService::performSync().then([] {}, [](std::exception_ptr) {});
      break;
  }
  ASSERT_TRUE(pumpUntil([&] { return verificationPage() != nullptr; })) << "no verification page on B";
  EXPECT_TRUE(pumpUntil([] { return !SyncService::isSyncRunning(); }));
  const auto said = SyncService::status().lastError.value_or("");
  EXPECT_EQ(SyncService::kSecondFactorText, said) << "not the refusal's own text";
  EXPECT_EQ(1u, app_->modalHost().depth()) << "one page, also after the loop's next run";
  SyncService::performSync().then([] {}, [](std::exception_ptr) {});
  testkit::pumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(1u, app_->modalHost().depth()) << "no second page over the first";

  AppShell* before = app_->shell();
  auto& code = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(*verificationPage(), "mfa_code"));
  code.set_text(codeNow(factor["secret"]));
  code.activate();
  ASSERT_TRUE(pumpUntil([&] { return app_->shell() != before && app_->modalHost().depth() == 0; }));
  ASSERT_TRUE(pumpUntil([] {
    return !SyncService::isSyncRunning() && !SyncService::status().lastError && SyncService::status().lastSyncAt;
  }));
  ASSERT_TRUE(pumpUntil([&] { return idsOf(stateHere(), "transactions").size() == 2; })) << "B pulled a-tea";

  pumpWait(DatabaseService::insertTransaction(testkit::ScreenWorld::transaction("b-lunch", "acc-a", 12, false)));
  pumpWait(SyncService::performSync());
  ASSERT_FALSE(SyncService::status().lastError.has_value()) << *SyncService::status().lastError;
  a_.sync();
  expectBothHold({"a-coffee", "a-tea", "b-lunch"}, {{"acc-a", 20}});
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondFactorSync,
                         testing::Values(MomentCase{"NextSync", Moment::nextSync},
                                         MomentCase{"NextStart", Moment::nextStart},
                                         MomentCase{"TokenRefresh", Moment::tokenRefresh}),
                         [](const testing::TestParamInfo<MomentCase>& info) { return info.param.label; });

}  // namespace
}  // namespace vandrelle
