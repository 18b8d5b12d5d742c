/*
 * Drives the dialog that links an email and password to an anonymous account, against the fake
 * auth server of the MFA fixture. The fixture signs in anonymously, opens the dialog through the
 * modal host, fills both fields by widget name and presses buttons, then pumps the main loop until
 * the dialog settles or its Task<bool> answer is ready. Tests count PUT requests to /auth/v1/user
 * to tell checks done in the dialog from checks done by the server, and arm the server to fail or
 * hold a request. The answer is true only after a successful link, false on Cancel or Escape, and
 * absent while the dialog stays open.
 */
#include "app/screens/settings/upgrade_account_dialog.h"

#include <chrono>

#include "app/widgets/theme_host.h"
#include "app/services/cloud/auth_service.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class UpgradeAccountDialogTest : public testkit::MfaScreenTest {
 protected:
  // Clearing requests here makes later request counts cover only what the dialog sends.
  void startAnonymous() {
    pumpWait(AuthService::ensureInitialized());
    ASSERT_TRUE(AuthService::isAnonymous());
    clearRequests();
  }

  // The Task returned by show is kept in answer_ so tests can read the dialog's result; the dialog
  // is then the top modal.
  UpgradeAccountDialog& open() {
    showContent();
    answer_ = UpgradeAccountDialog::show(world_.modalHost());
    auto& dialog = dynamic_cast<UpgradeAccountDialog&>(top());
    EXPECT_TRUE(testkit::waitUntilOnScreen(dialog));
    return dialog;
  }
  // Both fields are found by name under the top modal, so this works only while the dialog is on
  // top.
  void fill(const std::string& email, const std::string& password) {
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_email")).setText(email);
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_password")).setText(password);
  }
  void press(const std::string& name) { WidgetFinder::click(WidgetFinder::requireByName(top(), name)); }
  // True once loading ends within pumpUntil's limit, false if it never does.
  bool settled(UpgradeAccountDialog& dialog) {
    return pumpUntil([&] { return !dialog.isLoading(); });
  }
  // Calls wait only after isReady, so reading the answer never blocks the test; absent means the
  // dialog has not answered.
  std::optional<bool> answer() const {
    return answer_ && answer_->isReady() ? std::optional<bool>(answer_->wait()) : std::nullopt;
  }

  std::optional<Task<bool>> answer_;
};

TEST_F(UpgradeAccountDialogTest, ShowsItsTextsAndAnEmptyFieldAsksNothing) {
  startAnonymous();
  UpgradeAccountDialog& dialog = open();
  EXPECT_EQ("Link Account", textOf("upgrade_account_title"));
  EXPECT_EQ("Link an email and password to secure your data and enable cross-device syncing.",
            textOf("upgrade_account_text"));
  EXPECT_EQ("Email Address", textOf("upgrade_email_label"));
  auto& password = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_password"));
  EXPECT_TRUE(password.isTextHidden());
  EXPECT_EQ(Gtk::INPUT_PURPOSE_EMAIL,
            dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_email"))
                .entry()
                .get_input_purpose());
  EXPECT_EQ("Secure Account", WidgetFinder::requireByName(top(), "upgrade_account_secure").get_accessible()->get_name());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "upgrade_account_error")));

  // A blank email, a whitespace-only email and an empty password each get the same message, so the
  // email is trimmed before the check.
  for (const auto& [email, secret] : std::vector<std::pair<const char*, const char*>>{
           {"", ""}, {"  ", "Secret12"}, {"a@example.com", ""}}) {
    fill(email, secret);
    press("upgrade_account_secure");
    EXPECT_EQ("Please enter both email and password.", dialog.errorMessage()) << email << "|" << secret;
  }
  EXPECT_TRUE(waitForLabel("upgrade_account_error", "Please enter both email and password."));
  // None of the blank cases reached the server.
  EXPECT_EQ(0, requestsTo("PUT", "/auth/v1/user"));
  testkit::saveScreenshot(world_.window(), "upgrade_account_error_light.png");
}

// The spaces around the email are trimmed before sending, and the answer comes no sooner than
// kSettleDelay after the press.
TEST_F(UpgradeAccountDialogTest, LinkingKeepsTheUserAndAnswersTrueAfterItSettles) {
  startAnonymous();
  const std::string userId = AuthService::currentUser()->id;
  UpgradeAccountDialog& dialog = open();
  fill(" ada@example.com ", "Secret12");
  const auto pressed = std::chrono::steady_clock::now();
  press("upgrade_account_secure");
  ASSERT_TRUE(pumpUntil([&] { return answer().has_value(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, UpgradeAccountDialog::kSettleDelay);
  EXPECT_EQ(true, answer());
  // Depth 0 means the dialog removed itself once it answered.
  EXPECT_EQ(0u, world_.modalHost().depth());
  (void)dialog;
  const auto user = pumpWait(AuthService::refreshSession()).user;
  // The same user id after refresh shows the anonymous account was upgraded in place, not
  // replaced.
  EXPECT_EQ(userId, user.id);
  EXPECT_EQ("ada@example.com", user.email.value_or(""));
  EXPECT_FALSE(user.isAnonymous);
  EXPECT_FALSE(AuthService::isAnonymous());
}

// Registering and signing out first leaves an email the server will refuse for the next anonymous
// user.
TEST_F(UpgradeAccountDialogTest, ARefusalShowsTheMessageUpToItsFirstComma) {
  registerUser("taken@example.com");
  pumpWait(AuthService::signOut());
  startAnonymous();
  UpgradeAccountDialog& dialog = open();
  fill("taken@example.com", "Secret12");
  press("upgrade_account_secure");
  ASSERT_TRUE(settled(dialog));
  // This server message has no comma, so it is shown whole.
  EXPECT_TRUE(waitForLabel("upgrade_account_error", "A user with this email address has already been registered"));

  // The armed failure answers the next update with 422; the shown text stops before the comma in
  // "Password is too weak, add more characters".
  arm("fail", {{"method", "PUT"},
               {"path", "/auth/v1/user"},
               {"status", 422},
               {"body", {{"code", "weak_password"}, {"message", "Password is too weak, add more characters"}}}});
  fill("fresh@example.com", "Secret12");
  press("upgrade_account_secure");
  ASSERT_TRUE(settled(dialog));
  EXPECT_TRUE(waitForLabel("upgrade_account_error", "Password is too weak"));
  // A refused link leaves the user anonymous and no answer, so the user can try again in the same
  // dialog.
  EXPECT_TRUE(AuthService::isAnonymous());
  EXPECT_FALSE(answer().has_value()) << "the dialog stays";
}

// The sign-in page's rule: an account linked here must open on another
// computer, whose sign-in page refuses anything shorter.
TEST_F(UpgradeAccountDialogTest, APasswordShorterThanEightCharactersIsRefusedWithoutARequest) {
  startAnonymous();
  UpgradeAccountDialog& dialog = open();
  // Seven accented letters are fourteen bytes yet still refused, so length is counted in
  // characters.
  for (const char* shortOne : {"abcdef", "Secr3t!", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}) {
    fill("ada@example.com", shortOne);
    press("upgrade_account_secure");
    EXPECT_EQ("At least 8 characters", dialog.errorMessage()) << shortOne;
  }
  EXPECT_TRUE(waitForLabel("upgrade_account_error", "At least 8 characters"));
  EXPECT_EQ(0, requestsTo("PUT", "/auth/v1/user"));
  EXPECT_TRUE(AuthService::isAnonymous());

  fill("ada@example.com", "abcdefgh");  // eight lower-case letters pass, as on the sign-in page
  press("upgrade_account_secure");
  ASSERT_TRUE(pumpUntil([&] { return answer().has_value(); }));
  EXPECT_EQ(true, answer());
  EXPECT_EQ(1, requestsTo("PUT", "/auth/v1/user"));
}

// No anonymous sign-in here: the signed-in user is registered, and the dialog refuses before any
// request.
TEST_F(UpgradeAccountDialogTest, ARegisteredUserIsToldSoWithoutARequest) {
  registerUser("ada@example.com");
  clearRequests();
  UpgradeAccountDialog& dialog = open();
  fill("other@example.com", "Secret12");
  press("upgrade_account_secure");
  ASSERT_TRUE(settled(dialog));
  EXPECT_TRUE(waitForLabel("upgrade_account_error", "User is not anonymous."));
  EXPECT_EQ(0, requestsTo("PUT", "/auth/v1/user"));
}

TEST_F(UpgradeAccountDialogTest, CancelAndEscapeAnswerFalse) {
  startAnonymous();
  // The same fill and dismissal run once by the Cancel button and once by Escape, each on a
  // freshly opened dialog.
  for (const bool escape : {false, true}) {
    open();
    fill("ada@example.com", "Secret12");
    if (escape) {
      WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
    } else {
      press("upgrade_account_cancel");
    }
    ASSERT_TRUE(pumpUntil([&] { return answer().has_value(); })) << escape;
    EXPECT_EQ(false, answer()) << escape;
    EXPECT_EQ(0u, world_.modalHost().depth()) << escape;
  }
  EXPECT_EQ(0, requestsTo("PUT", "/auth/v1/user"));
  EXPECT_TRUE(AuthService::isAnonymous());
}

TEST_F(UpgradeAccountDialogTest, WhileTheServerHoldsTheUpdateBothButtonsAreDisabledAndItSpins) {
  startAnonymous();
  // Holding the update for 800 ms keeps the dialog in its loading state long enough to inspect.
  arm("hold", {{"method", "PUT"}, {"path", "/auth/v1/user"}, {"milliseconds", 800}});
  UpgradeAccountDialog& dialog = open();
  fill("ada@example.com", "Secret12");
  press("upgrade_account_secure");
  // Checked right after the press, without pumping, while the request is still held.
  EXPECT_TRUE(dialog.isLoading());
  EXPECT_FALSE(WidgetFinder::requireByName(top(), "upgrade_account_secure").is_sensitive());
  EXPECT_FALSE(WidgetFinder::requireByName(top(), "upgrade_account_cancel").is_sensitive());
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "upgrade_account_spinner")));
  ASSERT_TRUE(pumpUntil([&] { return answer().has_value(); }));
  EXPECT_EQ(true, answer());
}

// A screenshot of the error state in each theme; dismissAll clears the dialog left from the
// previous round.
TEST_F(UpgradeAccountDialogTest, Screenshots) {
  startAnonymous();
  for (const bool dark : {false, true}) {
    ThemeHost::instance().apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    world_.modalHost().dismissAll();
    open();
    // The empty password makes the press show the error without a request.
    fill("ada@example.com", "");
    press("upgrade_account_secure");
    ASSERT_TRUE(testkit::waitForNextFrame(top()));
    testkit::saveScreenshot(world_.window(), std::string("upgrade_account_") + (dark ? "dark" : "light") + ".png");
  }
}

}  // namespace
}  // namespace vandrelle
