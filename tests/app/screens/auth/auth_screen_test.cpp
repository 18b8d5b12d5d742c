/*
 * Tests the sign-in page against a local test backend through the MfaScreenTest fixture. Its
 * helpers reach an anonymous start, open the page over plain content, fill and press its named
 * widgets, and count posts to the token and signup endpoints. The tests cover the field refusals
 * from the shared case table, texts and focus, and the results of signing in and registering. They
 * also cover the hand-off to the second-factor check, password reset, the busy state while a
 * request is held, closing during a request, and screenshots. A second fixture runs the whole
 * application with no page below, where a sign-in replaces the shell.
 */
#include "app/screens/auth/auth_screen.h"

#include <gtkmm/entry.h>

#include "app/app.h"
#include "app/shell/app_shell.h"
#include "app/widgets/theme_host.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "app/shell/shell_background_work.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/backend/backend_client.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/auth_field_cases.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

constexpr char kRegistered[] = "ada@example.com";

class AuthScreenTest : public testkit::MfaScreenTest {
 protected:
  // The anonymous account every installation starts with.
  void startAnonymous() {
    // Signing out first lets the setup start from no session. The ASSERT stops the test if it did
    // not end anonymous.
    pumpWait(AuthService::signOut());
    pumpWait(AuthService::ensureInitialized());
    ASSERT_TRUE(AuthService::isAnonymous());
  }
  // A registered user, then the anonymous account again.
  void registerThenStartAnonymous() {
    registerUser(kRegistered);
    startAnonymous();
    // Requests are cleared after the setup, so a test's counts exclude the registration's calls.
    clearRequests();
  }
  // A server that waits for the address to be confirmed before it gives a
  // session to a new account.
  void useServerThatConfirmsAddresses() {
    // The client is reset so the new server's URL and key take effect. The server that server_
    // held is replaced.
    BackendClient::resetForTesting();
    server_ = std::make_unique<testkit::TestDevBackend>(3600, true);
    initializeBackendClient(server_->url(), testkit::TestDevBackend::kAnonKey);
    pumpWait(AuthService::ensureInitialized());
    clearRequests();
  }

  AuthScreen& open() {
    showContent();
    AuthScreen::open(world_.context());
    // The top page must be the AuthScreen; otherwise the reference cast throws std::bad_cast.
    auto& page = dynamic_cast<AuthScreen&>(top());
    EXPECT_TRUE(testkit::waitUntilOnScreen(page));
    return page;
  }

  LabeledTextField& field(const std::string& name) {
    return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), name));
  }
  // The confirmation defaults to "", so sign-in fills also clear it.
  void fill(const std::string& email, const std::string& password, const std::string& confirmation = "") {
    field("auth_email").setText(email);
    field("auth_password").setText(password);
    field("auth_confirm_password").setText(confirmation);
  }
  void press(const std::string& name) { WidgetFinder::click(WidgetFinder::requireByName(top(), name)); }
  bool settled(AuthScreen& page) {
    return pumpUntil([&] { return !page.isLoading(); });
  }
  // Sign-in posts to the token endpoint and registering posts to signup. Recovery posts are not
  // counted.
  int authRequests() const { return requestsTo("POST", "/auth/v1/token") + requestsTo("POST", "/auth/v1/signup"); }
};

TEST_F(AuthScreenTest, RefusedFieldsShowTheirMessageUnderTheFieldAndSendNothing) {
  registerThenStartAnonymous();
  AuthScreen& page = open();
  for (const auto& c : testkit::kAuthFieldCases) {
    // Accepted cases would send a request, so the loop covers only refused ones.
    if (c.accepted()) continue;  // sent: below
    const std::string label = std::string(c.email) + " | " + c.password + " | " + c.confirmation;
    // Toggles only when the page's mode differs from the case's: signing in while the case
    // registers, or the reverse.
    if (page.isSigningIn() == c.registering) press("auth_mode_toggle");
    fill(c.email, c.password, c.confirmation);
    press("auth_submit");
    EXPECT_EQ(c.emailMessage, field("auth_email").error()) << label;
    EXPECT_EQ(c.passwordMessage, field("auth_password").error()) << label;
    EXPECT_EQ(c.confirmationMessage, field("auth_confirm_password").error()) << label;
    // The e-mail error label is shown exactly when the case has an e-mail message.
    EXPECT_EQ(!std::string(c.emailMessage).empty(),
              WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_email_error")))
        << label;
    EXPECT_FALSE(page.isLoading()) << label;
  }
  EXPECT_EQ(0, authRequests()) << "a refused form asks nothing";

  // Eight lower-case letters pass when signing in: the server judges them.
  press("auth_mode_toggle");
  fill("a@example.com", "abcdefgh");
  press("auth_submit");
  ASSERT_TRUE(settled(page));
  EXPECT_EQ("", field("auth_password").error());
  // One token request in all, because every refused round before it sent none.
  EXPECT_EQ(1, requestsTo("POST", "/auth/v1/token"));
  EXPECT_EQ("Invalid login credentials", page.errorMessage());

  // An address typed with blanks around it passes and is sent trimmed.
  fill(std::string(" ") + kRegistered + " ", kPassword);
  press("auth_submit");
  // Depth 0 means the page closed after a successful sign-in.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  EXPECT_EQ(kRegistered, AuthService::currentUser()->email.value_or(""));
}

TEST_F(AuthScreenTest, ShowsItsTextsStartsInTheEmailFieldAndHidesPasswordsBehindAnEye) {
  startAnonymous();
  AuthScreen& page = open();
  EXPECT_TRUE(page.isSigningIn());
  EXPECT_EQ("Vandrelle", textOf("auth_title"));
  EXPECT_EQ("Welcome back", textOf("auth_subtitle"));
  EXPECT_EQ("Sign In", WidgetFinder::requireByName(top(), "auth_submit").get_accessible()->get_name());
  EXPECT_EQ("Forgot password?", textOf("auth_forgot_password"));
  EXPECT_EQ("Don't have an account?", textOf("auth_mode_prompt"));
  EXPECT_EQ("Register", textOf("auth_mode_toggle"));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_confirm_password")));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_error")));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_success")));

  Gtk::Entry& email = field("auth_email").entry();
  EXPECT_TRUE(email.is_focus());
  EXPECT_EQ(Gtk::INPUT_PURPOSE_EMAIL, email.get_input_purpose());
  // Masks the hints to test for the no-spellcheck bit alone.
  EXPECT_TRUE((email.get_input_hints() & Gtk::INPUT_HINT_NO_SPELLCHECK) == Gtk::INPUT_HINT_NO_SPELLCHECK);
  EXPECT_EQ("Email", email.get_accessible()->get_name());

  LabeledTextField& password = field("auth_password");
  EXPECT_TRUE(password.isTextHidden());
  Gtk::Widget& eye = WidgetFinder::requireByName(top(), "auth_password_eye");
  EXPECT_EQ("Show Password", eye.get_accessible()->get_name());
  // The eye's accessible name follows the state: Show while hidden, Hide once revealed.
  WidgetFinder::click(eye);
  EXPECT_FALSE(password.isTextHidden());
  EXPECT_EQ("Hide Password", eye.get_accessible()->get_name());

  press("auth_mode_toggle");
  EXPECT_EQ("Create your account", textOf("auth_subtitle"));
  EXPECT_EQ("Create Account", WidgetFinder::requireByName(top(), "auth_submit").get_accessible()->get_name());
  EXPECT_EQ("Already have an account?", textOf("auth_mode_prompt"));
  EXPECT_EQ("Sign In", textOf("auth_mode_toggle"));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_forgot_password")));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_confirm_password")));
  EXPECT_TRUE(field("auth_confirm_password").isTextHidden()) << "the confirmation has its own eye";

  // Escape closes the page back to the one below.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  EXPECT_EQ(0u, world_.modalHost().depth());
}

TEST_F(AuthScreenTest, TheRightPasswordClosesThePageSignedInAsTheRegisteredUser) {
  registerUser(kRegistered);
  // The id is kept to show the sign-in reaches this same account and not a new one.
  const std::string userId = AuthService::currentUser()->id;
  startAnonymous();
  open();
  fill(kRegistered, kPassword);
  // Enter in the password field submits when signing in.
  field("auth_password").entry().activate();
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  EXPECT_EQ(userId, AuthService::currentUser()->id);
  EXPECT_FALSE(AuthService::isAnonymous());
  // A page exists below, so a sign-in returns to it and replaces no shell.
  EXPECT_EQ(0, world_.shellReplacements()) << "back to the page below, not a new shell";
}

TEST_F(AuthScreenTest, AFailedSignInShowsTheServersMessageOrAFixedText) {
  registerThenStartAnonymous();
  AuthScreen& page = open();
  fill(kRegistered, "wrong password");
  press("auth_submit");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_error_text", "Invalid login credentials"));
  EXPECT_EQ(1u, world_.modalHost().depth());
  EXPECT_TRUE(WidgetFinder::requireByName(top(), "auth_submit").is_sensitive());

  // With the server stopped the request fails without any server message, so the page shows its
  // fixed text.
  server_->stop();
  fill(kRegistered, kPassword);
  press("auth_submit");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_error_text", "An unexpected error occurred. Please try again."));
  EXPECT_EQ(1u, world_.modalHost().depth());
}

TEST_F(AuthScreenTest, AnAccountWithAVerifiedFactorGoesOnToTheSecondFactorCheck) {
  registerUser(kRegistered);
  enrolVerified("Phone");
  startAnonymous();
  open();
  fill(kRegistered, kPassword);
  press("auth_submit");
  // Waits until the top content is the second-factor check page.
  ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<MfaVerifyScreen*>(world_.modalHost().topContent()) != nullptr; }));
  EXPECT_EQ(1u, world_.modalHost().depth()) << "the check replaces the sign-in page";
  EXPECT_EQ(0, world_.shellReplacements());
}

TEST_F(AuthScreenTest, RegisteringWithASessionAtOnceEndsAsASignInDoes) {
  startAnonymous();
  open();
  press("auth_mode_toggle");
  fill("new@example.com", "Abcdefg1", "Abcdefg1");
  // Enter in the confirmation submits.
  field("auth_confirm_password").entry().activate();
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; })) << "back to the page below";
  EXPECT_EQ("new@example.com", AuthService::currentUser()->email.value_or(""));
  EXPECT_FALSE(AuthService::isAnonymous());
  EXPECT_EQ(0, world_.shellReplacements());
  // Exactly one post to user_sync_state shows that the new account's sync ran.
  EXPECT_TRUE(pumpUntil([&] { return requestsTo("POST", "/rest/v1/user_sync_state") == 1; }))
      << "the new account's sync runs at once";
  EXPECT_TRUE(pumpUntil([] { return !SyncService::isSyncRunning(); }));
}

TEST_F(AuthScreenTest, RegisteringAnAddressToConfirmReturnsToSignInWithTheFormKept) {
  useServerThatConfirmsAddresses();
  AuthScreen& page = open();
  press("auth_mode_toggle");
  fill("new@example.com", "Abcdefg1", "Abcdefg1");
  press("auth_submit");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_success_text", "Account created! Check your email to confirm, then sign in."));
  // A server that holds the session sends the page back to signing in, with the e-mail and
  // password kept.
  EXPECT_TRUE(page.isSigningIn());
  EXPECT_EQ("Welcome back", textOf("auth_subtitle"));
  EXPECT_EQ("new@example.com", field("auth_email").text());
  EXPECT_EQ("Abcdefg1", field("auth_password").text());
  EXPECT_TRUE(AuthService::isAnonymous()) << "no session before the address is confirmed";
}

TEST_F(AuthScreenTest, RegisteringATakenAddressShowsTheServersMessage) {
  registerThenStartAnonymous();
  AuthScreen& page = open();
  press("auth_mode_toggle");
  fill(kRegistered, "Abcdefg1", "Abcdefg1");
  press("auth_submit");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_error_text", "User already registered"));
  // A refused registration stays in register mode.
  EXPECT_FALSE(page.isSigningIn());
}

TEST_F(AuthScreenTest, SwitchingModesClearsTheMessagesAndTheConfirmationOnly) {
  startAnonymous();
  AuthScreen& page = open();
  press("auth_forgot_password");
  ASSERT_EQ("Enter your email address first.", page.errorMessage());
  press("auth_mode_toggle");
  EXPECT_EQ("", page.errorMessage());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_error")));
  // After two toggles the e-mail and password are kept and only the confirmation is emptied.
  fill("a@example.com", "Abcdefg1", "Abcdefg1");
  press("auth_mode_toggle");
  press("auth_mode_toggle");
  EXPECT_EQ("a@example.com", field("auth_email").text());
  EXPECT_EQ("Abcdefg1", field("auth_password").text());
  EXPECT_EQ("", field("auth_confirm_password").text());

  // The reset needs only the e-mail, so both passwords are left empty.
  fill("a@example.com", "", "");
  press("auth_mode_toggle");  // back to signing in
  press("auth_forgot_password");
  ASSERT_TRUE(settled(page));
  ASSERT_EQ("Password reset email sent! Check your inbox.", page.successMessage());
  press("auth_mode_toggle");
  EXPECT_EQ("", page.successMessage());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_success")));
}

TEST_F(AuthScreenTest, ForgotPasswordAsksForAnAddressAndSendsTheResetMail) {
  registerThenStartAnonymous();
  AuthScreen& page = open();
  press("auth_forgot_password");
  EXPECT_TRUE(waitForLabel("auth_error_text", "Enter your email address first."));
  EXPECT_EQ(0, requestsTo("POST", "/auth/v1/recover"));

  // The leading blank is trimmed before sending; the mailbox is then queried by the exact address.
  field("auth_email").setText(std::string(" ") + kRegistered);
  press("auth_forgot_password");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_success_text", "Password reset email sent! Check your inbox."));
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "auth_error")));
  // The test backend's mailbox lists mail sent to the address, and one recovery mail must be
  // there.
  const auto mail = server_->call("GET", std::string("/_dev/mailbox?email=") + kRegistered);
  ASSERT_EQ(1u, mail.size());
  EXPECT_EQ("recovery", mail[0]["kind"]);

  // No form check here: a malformed address still goes to the server.
  field("auth_email").setText("not an address");
  press("auth_forgot_password");
  ASSERT_TRUE(settled(page));
  // Two recover posts: the trimmed address and the malformed one. The press with no address sent
  // none.
  EXPECT_EQ(2, requestsTo("POST", "/auth/v1/recover"));
  EXPECT_EQ("Unable to validate email address: invalid format", page.errorMessage());
  EXPECT_EQ("", page.successMessage());

  server_->stop();
  field("auth_email").setText(kRegistered);
  press("auth_forgot_password");
  ASSERT_TRUE(settled(page));
  EXPECT_TRUE(waitForLabel("auth_error_text", "Failed to send reset email. Please try again."));
}

TEST_F(AuthScreenTest, WhileTheServerHoldsTheRequestTheButtonsCannotBePressed) {
  registerThenStartAnonymous();
  // Holding the token request for 800 ms keeps the page busy long enough to inspect its buttons
  // and take a shot.
  arm("hold", {{"method", "POST"}, {"path", "/auth/v1/token"}, {"milliseconds", 800}});
  AuthScreen& page = open();
  fill(kRegistered, kPassword);
  press("auth_submit");
  ASSERT_TRUE(page.isLoading());
  auto& submit = dynamic_cast<PrimaryButton&>(WidgetFinder::requireByName(top(), "auth_submit"));
  EXPECT_TRUE(submit.isBusy());
  EXPECT_FALSE(submit.is_sensitive());
  EXPECT_NE(nullptr, WidgetFinder::findByName(submit, "primary_button_spinner"));
  EXPECT_FALSE(WidgetFinder::requireByName(top(), "auth_forgot_password").is_sensitive());
  EXPECT_FALSE(WidgetFinder::requireByName(top(), "auth_mode_toggle").is_sensitive());
  ASSERT_TRUE(testkit::waitForNextFrame(page));
  testkit::saveScreenshot(world_.window(), "auth_busy_light.png");
  // Once the hold ends, the sign-in completes and the page closes.
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
}

TEST_F(AuthScreenTest, APageClosedWhileSigningInGoesNowhere) {
  registerUser(kRegistered);
  enrolVerified("Phone");
  startAnonymous();
  clearRequests();
  // The 600 ms hold lets Escape close the page while the token request is still pending.
  arm("hold", {{"method", "POST"}, {"path", "/auth/v1/token"}, {"milliseconds", 600}});
  open();
  fill(kRegistered, kPassword);
  press("auth_submit");
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_EQ(0u, world_.modalHost().depth());
  ASSERT_TRUE(pumpUntil([&] { return !AuthService::isAnonymous(); })) << "the sign-in itself completes";
  // The extra 200 ms give any late hand-off time to open a page, so its absence is meaningful.
  testkit::pumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(0u, world_.modalHost().depth()) << "no second-factor page over a closed sign-in";
  EXPECT_EQ(0, world_.shellReplacements());
}

TEST_F(AuthScreenTest, ClosingThePageEmptiesThePasswords) {
  startAnonymous();
  open();
  press("auth_mode_toggle");
  fill("a@example.com", "Secret12", "Secret12");
  // The buffers are held by RefPtr, so they can still be read after Escape closes the page.
  Glib::RefPtr<Gtk::EntryBuffer> password = field("auth_password").entry().get_buffer();
  Glib::RefPtr<Gtk::EntryBuffer> confirmation = field("auth_confirm_password").entry().get_buffer();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  // Polled, because the buffers may be emptied after the close and not at once.
  ASSERT_TRUE(pumpUntil([&] { return password->get_text().empty() && confirmation->get_text().empty(); }));
}

TEST_F(AuthScreenTest, Screenshots) {
  registerThenStartAnonymous();
  for (const bool dark : {false, true}) {
    ThemeHost::instance().apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    const std::string theme = dark ? "dark" : "light";
    for (const int width : {420, 1280}) {
      // Closing everything before each open starts every pass with only the new page.
      world_.modalHost().dismissAll();
      AuthScreen& page = open();
      world_.window().resize(width, 860);
      // Waits until the window has its new width before drawing the frame.
      ASSERT_TRUE(pumpUntil([&] { return world_.window().get_allocated_width() == width; }));
      const std::string size = width > 600 ? "wide" : "narrow";
      ASSERT_TRUE(testkit::waitForNextFrame(top()));
      testkit::saveScreenshot(world_.window(), "auth_sign_in_" + size + "_" + theme + ".png");
      press("auth_mode_toggle");
      // Per the case table, "a@b" lacks an ending, "abcdefgh" lacks an upper-case letter when
      // registering, and "Abcdefg" differs from the password, so each field shows a message.
      fill("a@b", "abcdefgh", "Abcdefg");
      press("auth_submit");
      ASSERT_TRUE(testkit::waitForNextFrame(top()));
      testkit::saveScreenshot(world_.window(), "auth_field_messages_" + size + "_" + theme + ".png");
      // A registration of the already-registered address gives the server's error for the third
      // shot.
      fill(kRegistered, "Abcdefg1", "Abcdefg1");
      press("auth_submit");
      ASSERT_TRUE(settled(page));
      ASSERT_TRUE(waitForLabel("auth_error_text", "User already registered"));
      ASSERT_TRUE(testkit::waitForNextFrame(top()));
      testkit::saveScreenshot(world_.window(), "auth_register_error_" + size + "_" + theme + ".png");
    }
  }
}

// The whole application: a sign-in page with no page below to return to.
class AuthScreenInTheAppTest : public AuthScreenTest {};

TEST_F(AuthScreenInTheAppTest, WithNoPageBelowASignInPutsANewShellInPlaceWhoseFirstFrameRunsSync) {
  registerThenStartAnonymous();
  // The app runs the shell's sync loop as its first work, and its second callback does nothing.
  auto* app = Gtk::manage(new VandrelleApp(world_.container(), {applicationShellBackgroundWork().startSyncLoop, [](AppShell&) {}}));
  world_.show(*app, 1280, 860);
  ASSERT_TRUE(pumpUntil([] { return !SyncService::isSyncRunning(); }));
  AppShell* first = app->shell();
  clearRequests();

  // Pushed straight onto the app's modal host with no page below it, so the page has no back
  // button.
  auto* page = Gtk::manage(new AuthScreen(app->context(), {}));
  app->modalHost().push(ModalKind::page, *page, {});
  ASSERT_TRUE(testkit::waitUntilOnScreen(*page));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(*page, "back_button")) << "nothing to go back to";
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*page, "auth_email")).setText(kRegistered);
  auto& password = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*page, "auth_password"));
  password.setText(kPassword);
  password.entry().activate();

  // A successful sign-in with no page below shows as a different shell pointer.
  ASSERT_TRUE(pumpUntil([&] { return app->shell() != first; }));
  EXPECT_EQ(0u, app->modalHost().depth());
  EXPECT_TRUE(pumpUntil([&] { return requestsTo("POST", "/rest/v1/user_sync_state") > 0; }))
      << "the new shell's sync run writes the signed-in user's copy";
  EXPECT_TRUE(pumpUntil([] { return !SyncService::isSyncRunning(); }));
}

}  // namespace
}  // namespace vandrelle
