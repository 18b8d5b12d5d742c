/*
 * Parameterised tests that drive adding an authenticator with real X input against the local dev
 * backend. Each ControlRow gives a control name, a prepare step that reaches it, a finder, an
 * expected effect and a done check. The two rows are wrapped by byPointerAndKeys and joined into
 * one table, and every resulting row runs as its own test case. namedInDialog leads to the name
 * dialog, and codeTypedOnSetupPage builds on it to reach the set-up page. stored and
 * enrolmentSecret read the backend's data file directly and look the factor up by kName.
 */
#include <gtkmm/entry.h>

#include <string>
#include <vector>

#include "app/screens/settings/mfa_settings_screen.h"
#include "app/screens/settings/mfa_setup_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"
#include "tools/devbackend/dev_store.h"

namespace vandrelle::testkit {

// Adding an authenticator against a local backend: the name dialog over the
// authenticator list, then the set-up page with its QR code.
class AuthenticatorSetupControls : public MfaScreenTest,
                                   public ::testing::WithParamInterface<ControlRow<AuthenticatorSetupControls>> {
 public:
  // Typed into the dialog and also used as the friendly_name key for factor lookups, so the stored
  // row can only be found if this is exactly what was typed.
  static constexpr char kName[] = "Laptop";

  // The name dialog open, the name typed through the X server.
  void namedInDialog() {
    registerUser();
    showContent();
    MfaSettingsScreen::open(world_.context(), [] {});
    auto& list = dynamic_cast<MfaSettingsScreen&>(top());
    // The add button is only pressed once the list is showing and has finished loading.
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::isShowing(list) && !list.isLoading(); }));
    Gtk::Widget& add = WidgetFinder::requireByName(list, "floating_add_button");
    ASSERT_TRUE(waitUntilOnScreen(add));
    clickCentre(add);
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(top(), "authenticator_name_dialog"); }));
    auto& entry = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(top(), "authenticator_name_entry"));
    // Keys typed through X go to whatever has focus, so focus on the entry is confirmed first or
    // the name would land elsewhere.
    ASSERT_TRUE(pumpUntil([&] { return entry.has_focus(); })) << "the name field takes the focus";
    typeThroughX(window(), kName);
    ASSERT_TRUE(pumpUntil([&] { return entry.get_text() == kName; }));
  }
  // The set-up page showing its QR code, the current code typed through the
  // X server into its field.
  void codeTypedOnSetupPage() {
    namedInDialog();
    // An ASSERT inside namedInDialog only returns from that helper, so the caller checks for a
    // fatal failure and stops rather than going on from a half-built state.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(pressThroughX(window(), onTop("authenticator_name_continue"), Press::pointer()));
    ASSERT_TRUE(enrolled());
    auto& code = dynamic_cast<Gtk::Entry&>(onTop("mfa_code"));
    scrollIntoView(code);
    clickCentre(code);
    ASSERT_TRUE(pumpUntil([&] { return code.has_focus(); }));
    // The code is derived from the secret the server stored for kName and the current time, so it
    // stays valid only within its time step.
    typeThroughX(window(), codeNow(enrolmentSecret()));
    // Six characters in the field means the whole code arrived through X.
    ASSERT_TRUE(pumpUntil([&] { return code.get_text().size() == 6; }));
  }

  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& onTop(const std::string& name) { return WidgetFinder::requireByName(top(), name); }
  // Polls until the modal host's top content is an MfaSetupScreen that has finished loading and
  // holds the QR code widget, and returns false if pumpUntil gives up.
  bool enrolled() {
    return pumpUntil([&] {
      auto* page = dynamic_cast<MfaSetupScreen*>(world_.modalHost().topContent());
      return page && !page->isLoading() && WidgetFinder::findByName(*page, "mfa_qr_code");
    });
  }
  // Whether the server holds the named factor, confirmed or not yet.
  bool stored(bool verified) {
    // A null row means no factor has the name. Otherwise the status column must be exactly
    // "verified" or "unverified", as the argument chooses.
    devbackend::DevStore store(server_->dataFile());
    const auto row = store.queryOne("SELECT status FROM factors WHERE friendly_name = ?", {kName});
    return !row.is_null() && row["status"].get<std::string>() == (verified ? "verified" : "unverified");
  }
  using MfaScreenTest::waitForLabel;

 private:
  // This is called only after enrolled() has succeeded, when the factor row for kName exists.
  std::string enrolmentSecret() {
    devbackend::DevStore store(server_->dataFile());
    return store.queryOne("SELECT secret FROM factors WHERE friendly_name = ?", {kName})["secret"].get<std::string>();
  }
};

namespace authenticator_setup_table {

using Row = ControlRow<AuthenticatorSetupControls>;
using Test = AuthenticatorSetupControls;

const std::vector<Row> kAuthenticatorSetupControls = joined<Test>({
    byPointerAndKeys(Row{.control = "Authenticator name Continue",
                         .prepare = [](Test& t) { t.namedInDialog(); },
                         .find = [](Test& t) -> Gtk::Widget& { return t.onTop("authenticator_name_continue"); },
                         .effect = "enrols the named authenticator and shows its QR code",
                         .done = [](Test& t) { return t.enrolled() && t.stored(false); }}),
    byPointerAndKeys(Row{.control = "Verify Code",
                         .prepare = [](Test& t) { t.codeTypedOnSetupPage(); },
                         .find = [](Test& t) -> Gtk::Widget& { return t.onTop("mfa_setup_verify"); },
                         .effect = "confirms the authenticator with its current code",
                         .done =
                             [](Test& t) {
                               // Verify counts as done once the success label shows the enabled
                               // text and the server row has become verified.
                               return t.waitForLabel("mfa_setup_success_text", MfaSetupScreen::kEnabled) &&
                                      t.stored(true);
                             }}),
});

}  // namespace authenticator_setup_table

// Each table row becomes its own case, named by controlRowName.
TEST_P(AuthenticatorSetupControls, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(AuthenticatorSetup, AuthenticatorSetupControls,
                         ::testing::ValuesIn(authenticator_setup_table::kAuthenticatorSetupControls),
                         controlRowName<AuthenticatorSetupControls>);

}  // namespace vandrelle::testkit
