/*
 * Runs a parameterised table of control rows over the cloud-account pages, each row through
 * runControlRow. The AuthControls fixture supplies reach helpers. Each one opens a page or dialog
 * over a plain content, prepares state and returns the control to press: it may register a user,
 * enrol a verified factor, or type fields through the X server. Done predicates then read the
 * route, the shown labels or the signed-in user to judge the result. rows() adds the sign-in rows
 * once for a pointer press and once for Return, and the two eye rows for a pointer press and for
 * space.
 */
#include <gtkmm/entry.h>

#include <string>
#include <vector>

#include "app/screens/auth/auth_screen.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/screens/settings/mfa_settings_screen.h"
#include "app/screens/settings/upgrade_account_dialog.h"
#include "app/services/cloud/auth_service.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace auth_table {

// The cloud-account pages over a plain content, against a local backend
// server: the sign-in page (also in register mode), the link dialog, the
// second-factor check and the authenticator list.
class AuthControls : public MfaScreenTest {
 public:
  Gtk::Window& window() { return world_.window(); }
  // The route is the modal host's top content. Null means everything above the content has closed,
  // which several rows take as their result.
  Gtk::Widget* route() { return world_.modalHost().topContent(); }
  bool routeIs(const std::string& name) { return route() && route()->get_name() == name; }
  bool routeHas(const std::string& name) { return route() && WidgetFinder::findByName(*route(), name); }
  Gtk::Widget& onRoute(const std::string& name) { return WidgetFinder::requireByName(*route(), name); }
  // Empty when the label is absent or hidden, so a hidden message never matches a Done text.
  std::string shown(const std::string& label) {
    return routeHas(label) && WidgetFinder::isShowing(onRoute(label)) ? WidgetFinder::labelText(onRoute(label)) : "";
  }
  LabeledTextField& field(const std::string& name) { return dynamic_cast<LabeledTextField&>(onRoute(name)); }
  std::string signedInAs() {
    const auto user = AuthService::currentUser();
    // Empty when no user is signed in or the user has no email.
    return user && user->email ? *user->email : "";
  }
  // VerifyRightCode expects exactly one shell replacement after a right code.
  int shells() const { return world_.shellReplacements(); }

  // Opens a page or dialog above the content and waits until its control
  // is on screen.
  Gtk::Widget& openThen(const std::function<void()>& open, const std::string& control) {
    // The content is shown first, so closing the opened page leaves route() null.
    showContent();
    open();
    // EXPECT, not ASSERT: gtest's ASSERT macros need a function returning void, and this one
    // returns a reference.
    EXPECT_TRUE(pumpUntil([&] { return routeHas(control); }));
    EXPECT_TRUE(waitUntilOnScreen(onRoute(control)));
    return onRoute(control);
  }
  Gtk::Widget& signIn(const std::string& control) {
    return openThen([this] { AuthScreen::open(world_.context()); }, control);
  }
  // The sign-in page with its fields typed through the keyboard, Tab from
  // the e-mail (where the page starts) to the password.
  Gtk::Widget& typedSignIn(const std::string& email, const std::string& password, const std::string& control) {
    Gtk::Widget& target = signIn(control);
    // The page starts with focus in the e-mail field, so typing goes there without a click.
    typeThroughX(window(), email);
    if (!password.empty()) {
      EXPECT_TRUE(tabInto(window(), field("auth_password").entry()));
      typeThroughX(window(), password);
    }
    // Lets the typed input settle on the control about to be pressed.
    settleInput(target);
    return target;
  }
  Gtk::Widget& typedSignInOfAnAccount(const std::string& control) {
    // Registers, then signs out, so the account exists on the server while the sign-in page opens
    // with no user session.
    registerUser("ada@example.com");
    pumpWait(AuthService::signOut());
    return typedSignIn("ada@example.com", kPassword, control);
  }
  Gtk::Widget& registerMode(const std::string& control) {
    // Waits for the register subtitle, so the returned control belongs to register mode.
    clickCentre(signIn("auth_mode_toggle"));
    EXPECT_TRUE(pumpUntil([&] { return shown("auth_subtitle") == "Create your account"; }));
    return onRoute(control);
  }
  Gtk::Widget& linkDialog(const std::string& control) {
    // The auth service is set up before the link dialog opens over the content.
    pumpWait(AuthService::ensureInitialized());
    return openThen([this] { UpgradeAccountDialog::show(world_.modalHost()); }, control);
  }
  Gtk::Widget& verifyPage(const std::string& control) {
    registerUser();
    // The verified factor's secret is kept so typedCode can make the current code from it.
    secret_ = enrolVerified("Phone").secret;
    signInAgain();
    return openThen([this] { MfaVerifyScreen::open(world_.context()); }, control);
  }
  Gtk::Widget& typedCode(bool right) {
    Gtk::Widget& button = verifyPage("mfa_verify_button");
    // "123" has three digits, short of the six the page asks for. codeNow gives the right code for
    // the kept secret.
    typeThroughX(window(), right ? codeNow(secret_) : "123");
    settleInput(button);
    return button;
  }
  Gtk::Widget& factorList(const std::string& control) {
    registerUser();
    enrolVerified("Phone");
    return openThen([this] { MfaSettingsScreen::open(world_.context(), [] {}); }, control);
  }

 private:
  std::string secret_;
};

using Row = ControlRow<AuthControls>;
// The fixture also takes a Row parameter, so the TEST_P body can read its row with GetParam.
class AuthScreenControls : public AuthControls, public ::testing::WithParamInterface<Row> {};

using Reach = std::function<Gtk::Widget&(AuthControls&)>;
using Done = std::function<bool(AuthControls&)>;

Reach onSignIn(const char* control) {
  return [control](AuthControls& t) -> Gtk::Widget& { return t.signIn(control); };
}
Done says(const char* label, const char* text) {
  return [label, text](AuthControls& t) { return t.shown(label) == text; };
}
Done revealed(const char* field) {
  return [field](AuthControls& t) { return !t.field(field).isTextHidden(); };
}

void addSignInRows(std::vector<Row>& table, const Press& press) {
  // Each row holds a name, the press, a reach that returns the control to press, and a check of
  // the result.
  table.push_back({"BackArrow", press, onSignIn("back_button"), [](auto& t) { return !t.route(); }});
  table.push_back({"SubmitEmpty", press, onSignIn("auth_submit"), says("auth_email_error", "Email is required")});
  table.push_back({"SubmitSignsIn", press,
                   [](auto& t) -> Gtk::Widget& {
                     return t.typedSignInOfAnAccount("auth_submit");
                   },
                   [](auto& t) { return !t.route() && t.signedInAs() == "ada@example.com"; }});
  table.push_back({"ForgotWithoutEmail", press, onSignIn("auth_forgot_password"),
                   says("auth_error_text", "Enter your email address first.")});
  table.push_back({"ForgotSendsReset", press,
                   [](auto& t) -> Gtk::Widget& { return t.typedSignIn("ada@example.com", "", "auth_forgot_password"); },
                   says("auth_success_text", "Password reset email sent! Check your inbox.")});
  table.push_back({"ModeToggle", press, onSignIn("auth_mode_toggle"), says("auth_subtitle", "Create your account")});
  table.push_back({"RegisterSubmit", press,
                   [](auto& t) -> Gtk::Widget& {
                     Gtk::Widget& submit = t.registerMode("auth_submit");
                     t.field("auth_email").setText("new@example.com");
                     t.field("auth_password").setText("Sturdy123");
                     t.field("auth_confirm_password").setText("Sturdy123");
                     return submit;
                   },
                   // Signed in to the new account, or asked to confirm the address first.
                   [](auto& t) {
                     return t.signedInAs() == "new@example.com" ||
                            t.shown("auth_success_text") == "Account created! Check your email to confirm, then sign in.";
                   }});
  table.push_back({"LinkCancel", press,
                   [](auto& t) -> Gtk::Widget& { return t.linkDialog("upgrade_account_cancel"); },
                   [](auto& t) { return !t.route(); }});
  table.push_back({"LinkSecureEmpty", press,
                   [](auto& t) -> Gtk::Widget& { return t.linkDialog("upgrade_account_secure"); },
                   says("upgrade_account_error", UpgradeAccountDialog::kBothNeeded)});
  table.push_back({"VerifyShortCode", press, [](auto& t) -> Gtk::Widget& { return t.typedCode(false); },
                   says("mfa_verify_error", "Please enter a valid 6-digit code")});
  table.push_back({"VerifyRightCode", press, [](auto& t) -> Gtk::Widget& { return t.typedCode(true); },
                   [](auto& t) { return t.shells() == 1; }});
  table.push_back({"VerifyCancelSignOut", press,
                   [](auto& t) -> Gtk::Widget& { return t.verifyPage("mfa_cancel_sign_out"); },
                   [](auto& t) { return !t.route(); }});
  table.push_back({"VerifyBackArrow", press, [](auto& t) -> Gtk::Widget& { return t.verifyPage("back_button"); },
                   [](auto& t) { return !t.route(); }});
  table.push_back({"AddAuthenticator", press,
                   [](auto& t) -> Gtk::Widget& { return t.factorList("floating_add_button"); },
                   [](auto& t) { return t.routeIs("authenticator_name_dialog") || t.routeHas("authenticator_name_dialog"); }});
  table.push_back({"RemoveAuthenticator", press,
                   [](auto& t) -> Gtk::Widget& { return t.factorList("factor_delete"); },
                   says("confirmation_title", "Remove Authenticator?")});
  table.push_back({"AuthenticatorListBack", press,
                   [](auto& t) -> Gtk::Widget& { return t.factorList("back_button"); },
                   [](auto& t) { return !t.route(); }});
}

std::vector<Row> rows() {
  std::vector<Row> table;
  // The sign-in rows use Return as their key press. The eye rows below use space instead.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) addSignInRows(table, press);
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) {
    table.push_back({"PasswordEye", press, onSignIn("auth_password_eye"), revealed("auth_password")});
    table.push_back({"ConfirmationEye", press,
                     [](auto& t) -> Gtk::Widget& { return t.registerMode("auth_confirm_password_eye"); },
                     revealed("auth_confirm_password")});
  }
  return table;
}

TEST_P(AuthScreenControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "auth"); }

// rows() builds the table once, at instantiation, and controlRowName gives each generated test its
// name.
INSTANTIATE_TEST_SUITE_P(Table, AuthScreenControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace auth_table
}  // namespace vandrelle::testkit
