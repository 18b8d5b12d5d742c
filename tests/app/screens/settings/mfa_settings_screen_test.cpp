/*
 * Exercises the two-factor settings list and the setup screen it opens, using real widgets against
 * the dev backend from the MfaScreenTest fixture. The fixture opens the list through the modal
 * host and waits for loading to end. It also finds factor cards by widget name, presses the add
 * button and answers the name dialog, and waits for the setup page to show its QR code. Tests read
 * enrolment secrets from the dev server's data file to build the expected otpauth URI and to
 * compute valid codes. They then check labels, colours, dialogs, snack bars and request counts,
 * saving screenshots along the way.
 */
#include "app/screens/settings/mfa_settings_screen.h"

#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include <qrencode.h>

#include <memory>

#include "app/widgets/floating_add_button.h"
#include "app/widgets/theme_host.h"
#include "app/screens/settings/mfa_setup_screen.h"
#include "app/screens/settings/settings_appearance_section.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/screen_test.h"
#include "tools/devbackend/dev_store.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpFor;
using testkit::pumpWait;

// The text colour a widget is drawn in, as 8-bit channels.
Color textColour(Gtk::Widget& widget) {
  // Reads the foreground colour for the widget's current state flags, so the result matches what
  // is drawn in that state rather than the normal state.
  const Gdk::RGBA colour = widget.get_style_context()->get_color(widget.get_state_flags());
  // Rounds each channel in [0, 1] to the nearest byte by adding 0.5 before truncating: 1.0 gives
  // 255.5, which truncates to 255, and 0.5 gives 128.
  const auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255 + 0.5); };
  // Alpha is fixed at 255, so comparisons against theme colours taken with withAlpha(255) ignore
  // any translucency in the style colour.
  return Color{channel(colour.get_red()), channel(colour.get_green()), channel(colour.get_blue()), 255};
}

class MfaSettingsScreenTest : public testkit::MfaScreenTest {
 protected:
  // Shows the content window first so the modal host has somewhere to present the page. It casts
  // the top content to a reference, which throws std::bad_cast if another page is on top. EXPECT
  // rather than ASSERT is used because gtest's fatal assertions need a void function. The page is
  // returned only once it has stopped loading, so callers see the settled list.
  MfaSettingsScreen& open() {
    showContent();
    MfaSettingsScreen::open(world_.context(), [this] { ++closings_; });
    auto& page = dynamic_cast<MfaSettingsScreen&>(*world_.modalHost().topContent());
    EXPECT_TRUE(testkit::waitUntilOnScreen(page));
    EXPECT_TRUE(pumpUntil([&] { return !page.isLoading(); }));
    return page;
  }
  // Cards are found by widget name in the order WidgetFinder returns them; tests index them as [0]
  // and [1], so they rely on that matching the on-screen order.
  std::vector<Gtk::Widget*> cards(Gtk::Widget& page) { return WidgetFinder::findAllByName(page, "factor_card"); }
  bool listed(MfaSettingsScreen& page, std::size_t count) {
    // Both conditions must hold at once, so a count that matches while a reload is still running
    // does not end the wait.
    return pumpUntil([&] { return !page.isLoading() && cards(page).size() == count; });
  }
  std::optional<SnackBar> snackBar() {
    // If no snack bar appears before pumpUntil gives up, this returns an empty optional; callers
    // ASSERT has_value before reading it.
    pumpUntil([&] { return world_.snackBarHost().current().has_value(); });
    return world_.snackBarHost().current();
  }
  // Presses "Add Authenticator" and answers the name dialog with `name`.
  void addNamed(MfaSettingsScreen& page, const std::string& name) {
    // A fatal ASSERT inside this void helper returns only from the helper, so the test goes on and
    // fails at its next expectation.
    WidgetFinder::activate(page, "floating_add_button");
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(top(), "authenticator_name_dialog"); }));
    auto& entry = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(top(), "authenticator_name_entry"));
    entry.set_text(name);
    WidgetFinder::activate(top(), "authenticator_name_continue");
  }
  // A pointer cast, so this is null whenever the top page is not the setup screen, for example
  // while the name dialog is still up.
  MfaSetupScreen* setupPage() { return dynamic_cast<MfaSetupScreen*>(world_.modalHost().topContent()); }
  bool enrolled() {
    // True only once enrolment has succeeded: the failure panel shows no QR code, so a failed
    // enrolment keeps this waiting until pumpUntil gives up.
    return pumpUntil([&] {
      auto* page = setupPage();
      return page && !page->isLoading() && WidgetFinder::findByName(*page, "mfa_qr_code");
    });
  }
  // The enrolment's otpauth URI as the server built it: its stored secret
  // for the account's address.
  std::string enrolmentUri(const std::string& name, const std::string& email = "ada@example.com") {
    // The secret is read from the server's own store by friendly name. The server refuses a second
    // factor with the same name, so the lookup resolves to a single row.
    devbackend::DevStore store(server_->dataFile());
    const auto row = store.queryOne("SELECT secret FROM factors WHERE friendly_name = ?", {name});
    // The QR test compares drawn modules against this exact string, so the parameter order and the
    // values here must match what the setup screen encodes.
    return "otpauth://totp/Vandrelle:" + email + "?secret=" + row["secret"].get<std::string>() +
           "&issuer=Vandrelle&algorithm=SHA1&digits=6&period=30";
  }
  // Returns only the stored secret, which codeNow turns into a currently valid six-digit code.
  std::string enrolmentSecret(const std::string& name) {
    devbackend::DevStore store(server_->dataFile());
    return store.queryOne("SELECT secret FROM factors WHERE friendly_name = ?", {name})["secret"].get<std::string>();
  }

  // Incremented each time the screen calls the close callback that open() passes in.
  int closings_ = 0;
};

TEST_F(MfaSettingsScreenTest, WithoutFactorsShowsTheEmptyState) {
  // A freshly registered user has no factors, so the empty-state texts are shown instead of cards.
  registerUser();
  MfaSettingsScreen& page = open();
  EXPECT_EQ("Two-Factor Authentication", WidgetFinder::labelText(page, "page_title"));
  EXPECT_EQ("No authenticators set up", WidgetFinder::labelText(page, "mfa_empty_title"));
  EXPECT_EQ("Add one to secure your account", WidgetFinder::labelText(page, "mfa_empty_text"));
  Gtk::Widget& add = WidgetFinder::requireByName(page, "floating_add_button");
  EXPECT_EQ("Add Authenticator", add.get_accessible()->get_name());
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(add, "Add Authenticator"));
  // Exactly one token request is expected, so opening the page refreshes the session once and not
  // again while it lists factors.
  EXPECT_EQ(1, requestsTo("POST", "/auth/v1/token")) << "the session is refreshed first";
}

// Every page's screen rules are in force from the start, so the page's bold
// button label must not reach the floating buttons of other pages.
TEST_F(MfaSettingsScreenTest, ItsButtonsBoldLabelIsItsOwn) {
  registerUser();
  MfaSettingsScreen& page = open();
  Gtk::Label& own = WidgetFinder::requireLabelWithText(page, "Add Authenticator");
  // A separate extended FloatingAddButton, placed in its own window outside the settings page,
  // stands for another page's button.
  FloatingAddButton other([] {}, "Add Transaction", FloatingAddButton::Look::extended);
  Gtk::Window window;
  window.add(other);
  window.show_all();
  Gtk::Label& elsewhere = WidgetFinder::requireLabelWithText(other, "Add Transaction");
  const auto weight = [](Gtk::Label& label) {
    // The weight comes from the font the style context resolves for the label's state, which
    // reflects the CSS rules that actually apply to it.
    return label.get_style_context()->get_font(label.get_state_flags()).get_weight();
  };
  EXPECT_EQ(Pango::WEIGHT_BOLD, weight(own));
  EXPECT_NE(Pango::WEIGHT_BOLD, weight(elsewhere));
}

TEST_F(MfaSettingsScreenTest, ASpinnerShowsWhileTheSessionRefreshes) {
  registerUser();
  // Holding the token refresh for 800 ms keeps the page in its loading state long enough to
  // observe it.
  arm("hold", {{"method", "POST"}, {"path", "/auth/v1/token"}, {"milliseconds", 800}});
  showContent();
  // The screen is opened directly, because the open() helper would wait for loading to end first.
  MfaSettingsScreen::open(world_.context(), {});
  auto& page = dynamic_cast<MfaSettingsScreen&>(top());
  EXPECT_TRUE(page.isLoading());
  EXPECT_NE(nullptr, WidgetFinder::findByName(page, "mfa_factors_spinner"));
  EXPECT_TRUE(pumpUntil([&] { return !page.isLoading(); }));
  // The spinner must be gone from the widget tree, not just hidden, because findByName has to
  // return null.
  EXPECT_EQ(nullptr, WidgetFinder::findByName(page, "mfa_factors_spinner"));
}

TEST_F(MfaSettingsScreenTest, CardsShowTitleStatusInItsColourAndTheDayAdded) {
  // UTC keeps the stored midday timestamps on the same calendar day when formatted, whatever the
  // host's time zone.
  testkit::ScopedTimeZone utc("UTC");
  registerUser();
  enrolVerified("Phone");
  pumpWait(AuthService::enrollTotp("Tablet"));
  {
    devbackend::DevStore store(server_->dataFile());
    // Creation times are rewritten in the store so the "Added" labels are fixed. Phone gets the
    // earlier time and is expected as the first card.
    store.execute("UPDATE factors SET created_at = '2025-03-07T12:00:00Z' WHERE friendly_name = 'Phone'");
    // Clearing Tablet's friendly name makes the second card fall back to a generated title,
    // expected here as "Authenticator 2".
    store.execute(
        "UPDATE factors SET created_at = '2025-04-01T12:00:00Z', friendly_name = NULL WHERE friendly_name = 'Tablet'");
  }
  MfaSettingsScreen& page = open();
  ASSERT_TRUE(listed(page, 2));
  Gtk::Widget& first = *cards(page)[0];
  Gtk::Widget& second = *cards(page)[1];
  EXPECT_EQ("Phone", WidgetFinder::labelText(first, "factor_title"));
  EXPECT_EQ("Authenticator 2", WidgetFinder::labelText(second, "factor_title"));
  for (Gtk::Widget* card : {&first, &second})
    EXPECT_EQ("Status: ", WidgetFinder::labelText(*card, "factor_status_caption"));
  EXPECT_EQ("Active", WidgetFinder::labelText(first, "factor_status"));
  EXPECT_EQ("Unverified", WidgetFinder::labelText(second, "factor_status"));
  const auto& colours = ThemeHost::instance().colors();
  // A verified factor's status uses the theme's success colour; an unverified one uses
  // textSecondary.
  EXPECT_EQ(colours.success.withAlpha(255), textColour(WidgetFinder::requireByName(first, "factor_status")));
  EXPECT_EQ(colours.textSecondary.withAlpha(255), textColour(WidgetFinder::requireByName(second, "factor_status")));
  EXPECT_EQ("Added Mar 7, 2025", WidgetFinder::labelText(first, "factor_added"));
  EXPECT_EQ("Added Apr 1, 2025", WidgetFinder::labelText(second, "factor_added"));
  Gtk::Widget& remove = WidgetFinder::requireByName(first, "factor_delete");
  EXPECT_EQ("Remove Phone", remove.get_accessible()->get_name());
  // The delete button is a Bin, and its single child is the glyph drawn in the danger colour.
  Gtk::Widget& glyph = *dynamic_cast<Gtk::Bin&>(remove).get_child();
  EXPECT_EQ(colours.danger.withAlpha(255), textColour(glyph));
}

TEST_F(MfaSettingsScreenTest, AFailedRefreshEndsLoadingListsTheSessionsFactorsAndSaysSo) {
  registerUser();
  enrolVerified("Phone");
  // Only the first refresh fails, with a 503 and a message body. The list still loads from the
  // existing session, and the server's message is shown with an "Error: " prefix.
  arm("fail", {{"method", "POST"}, {"path", "/auth/v1/token"}, {"status", 503}, {"count", 1},
               {"body", {{"message", "Service unavailable"}}}});
  MfaSettingsScreen& page = open();
  EXPECT_TRUE(listed(page, 1));
  const auto shown = snackBar();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ("Error: Service unavailable", shown->message);
  EXPECT_EQ(SnackBarTone::failed, shown->tone);
}

TEST_F(MfaSettingsScreenTest, TheNameDialogOpensNothingWhenCancelledOrBlank) {
  registerUser();
  MfaSettingsScreen& page = open();
  WidgetFinder::click(WidgetFinder::requireByName(page, "floating_add_button"));
  // A depth of 2 means the name dialog sits above the list page.
  ASSERT_EQ(2u, world_.modalHost().depth());
  EXPECT_EQ("Name your Authenticator", textOf("authenticator_name_title"));
  EXPECT_EQ("Authenticator Name", textOf("authenticator_name_label"));
  auto& entry = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(top(), "authenticator_name_entry"));
  EXPECT_EQ("e.g. Vandrelle on iPhone", entry.get_placeholder_text());
  EXPECT_EQ("Authenticator Name", entry.get_accessible()->get_name());
  ASSERT_TRUE(testkit::waitUntilOnScreen(entry));
  EXPECT_TRUE(entry.is_focus());
  // Waiting for a drawn frame ensures the screenshot shows the dialog as rendered.
  ASSERT_TRUE(testkit::waitForNextFrame(entry));
  EXPECT_EQ("Cancel", textOf("authenticator_name_cancel"));
  EXPECT_EQ("Continue", textOf("authenticator_name_continue"));
  testkit::saveScreenshot(world_.window(), "mfa_name_dialog_light.png");
  WidgetFinder::activate(top(), "authenticator_name_cancel");
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; }));

  // Three spaces are blank once trimmed, so neither an enrolment request nor a setup page should
  // follow.
  addNamed(page, "   ");
  // The 200 ms pump gives any wrongly sent request or pushed page time to appear before the counts
  // are checked.
  pumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(1u, world_.modalHost().depth()) << "blanks open nothing";
  EXPECT_EQ(0, requestsTo("POST", "/auth/v1/factors"));
}

TEST_F(MfaSettingsScreenTest, AddingShowsTheQrOfTheEnrolmentAndTheFirstCodeActivatesIt) {
  registerUser();
  MfaSettingsScreen& page = open();
  // The surrounding spaces are trimmed before enrolling, which is why the stored row is later
  // found under plain "Laptop".
  addNamed(page, "  Laptop ");
  ASSERT_TRUE(enrolled());
  MfaSetupScreen& setup = *setupPage();
  EXPECT_EQ("Setup MFA", WidgetFinder::labelText(setup, "page_title"));
  EXPECT_EQ("Protect Your Account", WidgetFinder::labelText(setup, "mfa_setup_heading"));
  EXPECT_EQ(MfaSetupScreen::kInstruction, WidgetFinder::labelText(setup, "mfa_setup_instruction"));
  EXPECT_EQ("Verify Code", WidgetFinder::labelText(setup, "mfa_setup_verify"));
  EXPECT_EQ("000000", dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(setup, "mfa_code")).get_placeholder_text());
  ASSERT_TRUE(testkit::waitForNextFrame(setup));

  // The modules drawn are libqrencode's matrix of exactly the enrolment's URI.
  Gtk::Widget& qr = WidgetFinder::requireByName(setup, "mfa_qr_code");
  EXPECT_EQ("QR code", qr.get_accessible()->get_name());
  const std::string uri = enrolmentUri("Laptop");
  // Version 0 lets libqrencode pick the smallest symbol that fits, at error level M. The
  // unique_ptr frees the symbol on every exit, including an ASSERT return.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> expected(QRcode_encodeString8bit(uri.c_str(), 0, QR_ECLEVEL_M),
                                                           &QRcode_free);
  ASSERT_NE(nullptr, expected);
  const auto shot = testkit::saveScreenshot(qr, "mfa_setup_qr_code.png");
  auto pixels = Gdk::Pixbuf::create_from_file(shot.string());
  // Four quiet-zone modules sit on each side of the code. For example, width 33 gives 41 modules
  // across; a 250-pixel-wide shot then gives 6 pixels per module and an origin offset of (250 -
  // 246) / 2 = 2.
  const int modules = expected->width + 8;
  const int pixelsPerModule = std::min(pixels->get_width(), pixels->get_height()) / modules;
  ASSERT_GE(pixelsPerModule, 1);
  const int originX = (pixels->get_width() - pixelsPerModule * modules) / 2;
  const int originY = (pixels->get_height() - pixelsPerModule * modules) / 2;
  int mismatches = 0;
  for (int row = -4; row < expected->width + 4; ++row) {
    for (int column = -4; column < expected->width + 4; ++column) {
      // Each module is sampled at its centre, away from edges where scaling could blend
      // neighbouring modules.
      const int x = originX + (column + 4) * pixelsPerModule + pixelsPerModule / 2;
      const int y = originY + (row + 4) * pixelsPerModule + pixelsPerModule / 2;
      // Rows are addressed by rowstride, which may include padding, and columns by channel count;
      // only the first (red) channel is inspected.
      const guint8* pixel = pixels->get_pixels() + y * pixels->get_rowstride() + x * pixels->get_n_channels();
      const bool inCode = row >= 0 && column >= 0 && row < expected->width && column < expected->width;
      // The four quiet-zone corner modules are skipped because the card's rounded corners do not
      // paint them white.
      const bool cardCorner = (row == -4 || row == expected->width + 3) && (column == -4 || column == expected->width + 3);
      if (cardCorner) continue;  // rounded off
      // libqrencode marks a dark module with the low bit of each data byte; anything in the quiet
      // zone is light.
      const bool dark = inCode && (expected->data[row * expected->width + column] & 1);
      // A module counts as a mismatch when its darkness disagrees with the matrix, or when its red
      // value is neither 0 nor 255, which catches blurred or scaled drawing.
      mismatches += (pixel[0] < 128) != dark || (pixel[0] != 0 && pixel[0] != 255);
    }
  }
  EXPECT_EQ(0, mismatches) << "modules that differ from the matrix, or are not pure black or white";

  auto& code = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(setup, "mfa_code"));
  // Five digits are rejected with the validation message shown below.
  code.set_text("12345");
  code.activate();
  EXPECT_TRUE(waitForLabel("mfa_setup_error", "Please enter a valid 6-digit code"));
  const std::string secret = enrolmentSecret("Laptop");
  code.set_text(codeNow(secret));
  code.activate();
  ASSERT_TRUE(waitForLabel("mfa_setup_success_text", "Two-Factor Authentication successfully enabled!"));
  // After preferences are flushed to storage, every stored value is scanned for the secret, so
  // nothing persisted may contain it.
  world_.flushPreferences();
  for (const auto& [key, value] : AppStorage::getAllPreferences())
    EXPECT_EQ(std::string::npos, value.find(secret)) << key << " holds the secret";
  EXPECT_EQ(nullptr, WidgetFinder::findByName(setup, "mfa_qr_code")) << "the QR goes with the enrolment";
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(setup, "mfa_setup_enrollment")));
  Gtk::Widget& done = WidgetFinder::requireByName(setup, "mfa_setup_done");
  EXPECT_EQ("Done", WidgetFinder::labelText(done));
  WidgetFinder::activate(done);

  // Done pops the setup page, and the list reloads to show the new factor as Active.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; }));
  ASSERT_TRUE(listed(page, 1));
  EXPECT_EQ("Laptop", WidgetFinder::labelText(*cards(page)[0], "factor_title"));
  EXPECT_EQ("Active", WidgetFinder::labelText(*cards(page)[0], "factor_status"));
}

TEST_F(MfaSettingsScreenTest, LeavingBeforeACodeKeepsTheFactorUnverified) {
  registerUser();
  MfaSettingsScreen& page = open();
  // The first round leaves via the back button and the second via Escape. Laptop remains from the
  // first round, so the second expects two cards.
  for (const bool byEscape : {false, true}) {
    const std::string name = byEscape ? "Tablet" : "Laptop";
    addNamed(page, name);
    ASSERT_TRUE(enrolled()) << name;
    if (byEscape) {
      WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
    } else {
      Gtk::Widget& back = WidgetFinder::requireByName(*setupPage(), "back_button");
      // The test waits until the button is mapped and drawn so the click reaches it.
      ASSERT_TRUE(testkit::waitUntilOnScreen(back));
      ASSERT_TRUE(testkit::waitForNextFrame(back));
      WidgetFinder::click(back);
    }
    ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; })) << name;
    ASSERT_TRUE(listed(page, byEscape ? 2 : 1)) << name;
    Gtk::Label& title = WidgetFinder::requireLabelWithText(page, name);
    // The status label is looked up under the title label's parent, so the title and status must
    // share a container within the card.
    EXPECT_EQ("Unverified", WidgetFinder::labelText(*title.get_parent(), "factor_status")) << name;
  }
}

TEST_F(MfaSettingsScreenTest, AFailedEnrolmentSaysWhyAndTryAgainEnrolsAgain) {
  registerUser();
  MfaSettingsScreen& page = open();
  // With the server stopped, the enrolment request fails and the setup page shows its failure
  // panel instead of a QR code.
  server_->stop();
  addNamed(page, "Laptop");
  ASSERT_TRUE(waitForLabel("mfa_setup_failure_text", "Failed to start MFA enrollment."));
  EXPECT_EQ("Try Again", textOf("mfa_setup_try_again"));
  ASSERT_TRUE(testkit::waitForNextFrame(top()));
  testkit::saveScreenshot(world_.window(), "mfa_setup_failure_light.png");
  server_->restart();
  // After the server restarts, Try Again repeats the enrolment, which now succeeds and hides the
  // failure panel.
  WidgetFinder::activate(top(), "mfa_setup_try_again");
  ASSERT_TRUE(enrolled());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(top(), "mfa_setup_failure")));

  // A refusal shows the server's own message.
  WidgetFinder::activate(top(), "back_button");
  ASSERT_TRUE(listed(page, 1));
  // The first Laptop stays unverified, so a second factor with the same name is refused, and the
  // server's message is shown verbatim.
  addNamed(page, "Laptop");
  EXPECT_TRUE(
      waitForLabel("mfa_setup_failure_text", "A factor with the friendly name \"Laptop\" for this user already exists"));
}

TEST_F(MfaSettingsScreenTest, RemovingAsksFirstAndSaysItIsDone) {
  registerUser();
  // An unverified factor can be removed at the current session level, unlike the verified one in
  // the next test.
  pumpWait(AuthService::enrollTotp("Laptop"));
  MfaSettingsScreen& page = open();
  ASSERT_TRUE(listed(page, 1));
  WidgetFinder::click(WidgetFinder::requireByName(page, "factor_delete"));
  ASSERT_EQ(2u, world_.modalHost().depth());
  EXPECT_EQ("Remove Authenticator?", textOf("confirmation_title"));
  EXPECT_EQ(
      "Are you sure you want to remove this authenticator? You will need to scan a new QR code to re-enable it.",
      textOf("confirmation_message"));
  EXPECT_EQ("Cancel", textOf("confirmation_cancel"));
  EXPECT_EQ("Remove", textOf("confirmation_delete"));
  EXPECT_TRUE(WidgetFinder::requireByName(top(), "confirmation_delete").get_style_context()->has_class("danger-button"));
  ASSERT_TRUE(testkit::waitForNextFrame(top()));
  testkit::saveScreenshot(world_.window(), "mfa_remove_dialog_light.png");
  WidgetFinder::activate(top(), "confirmation_cancel");
  pumpFor(std::chrono::milliseconds(200));
  // Cancelling sends no delete request, and the card stays.
  EXPECT_EQ(0, requestsTo("DELETE", "/auth/v1/factors/"));
  EXPECT_EQ(1u, cards(page).size());

  WidgetFinder::click(WidgetFinder::requireByName(page, "factor_delete"));
  WidgetFinder::activate(top(), "confirmation_delete");
  const auto shown = snackBar();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ("Authenticator removed successfully", shown->message);
  EXPECT_NE(SnackBarTone::failed, shown->tone);
  // After removal the list reloads with no cards, and exactly one delete request was made.
  EXPECT_TRUE(listed(page, 0));
  EXPECT_EQ(1, requestsTo("DELETE", "/auth/v1/factors/"));
}

TEST_F(MfaSettingsScreenTest, RemovingAVerifiedFactorAtAal1ShowsTheServersMessageOnDanger) {
  registerUser();
  enrolVerified("Phone");
  // Signing in again leaves the session at AAL1, so the server refuses to unenrol the verified
  // factor and the card remains.
  signInAgain();
  MfaSettingsScreen& page = open();
  ASSERT_TRUE(listed(page, 1));
  WidgetFinder::click(WidgetFinder::requireByName(page, "factor_delete"));
  WidgetFinder::activate(top(), "confirmation_delete");
  const auto shown = snackBar();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ("Error: AAL2 required to unenroll verified factor", shown->message);
  EXPECT_EQ(SnackBarTone::failed, shown->tone);
  EXPECT_EQ(1u, cards(page).size());
}

TEST_F(MfaSettingsScreenTest, TheSettingsRowOpensTheListAndReadsTheFactorsAgainOnReturn) {
  registerUser();
  auto* section = Gtk::manage(new AppearanceSecuritySection(world_.context()));
  world_.show(*section);
  Gtk::Widget& row = WidgetFinder::requireByName(*section, "settings_two_factor");
  // The row's subtitle is read when the section is built and again only once the list closes, so
  // enabling a factor leaves it unchanged until then.
  EXPECT_EQ("Not set up", WidgetFinder::labelText(row, "tile_subtitle"));
  WidgetFinder::click(row);
  auto* list = dynamic_cast<MfaSettingsScreen*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, list);
  ASSERT_TRUE(testkit::waitUntilOnScreen(*list));
  addNamed(*list, "Laptop");
  ASSERT_TRUE(enrolled());
  auto& code = dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(top(), "mfa_code"));
  code.set_text(codeNow(enrolmentSecret("Laptop")));
  code.activate();
  ASSERT_TRUE(waitForLabel("mfa_setup_success_text", MfaSetupScreen::kEnabled));
  WidgetFinder::activate(top(), "mfa_setup_done");
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; }));
  EXPECT_EQ("Not set up", WidgetFinder::labelText(row, "tile_subtitle")) << "read when the list closes";
  WidgetFinder::activate(top(), "back_button");
  // Depth 0 means the list itself has closed, which triggers the subtitle to be read again.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  EXPECT_EQ("Enabled", WidgetFinder::labelText(row, "tile_subtitle"));
}

TEST_F(MfaSettingsScreenTest, Screenshots) {
  registerUser();
  enrolVerified("Phone");
  pumpWait(AuthService::enrollTotp("Tablet"));
  // Each round adds one unconfirmed factor: 2 themes × 2 widths gives 4 rounds, expecting 2, 3, 4
  // and then 5 cards.
  std::size_t factors = 2;  // each round adds an unconfirmed one
  for (const bool dark : {false, true}) {
    ThemeHost::instance().apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    const std::string theme = dark ? "dark" : "light";
    for (const int width : {420, 1280}) {
      // Any width above 600 counts as wide, so 420 is narrow and 1280 is wide.
      const std::string size = width > 600 ? "wide" : "narrow";
      // Earlier rounds' pages are dismissed, and a plain label is shown at the chosen width and an
      // 860 height as the page beneath.
      world_.modalHost().dismissAll();
      world_.show(*Gtk::manage(new Gtk::Label("below")), width, 860);
      MfaSettingsScreen::open(world_.context(), {});
      auto& page = dynamic_cast<MfaSettingsScreen&>(top());
      ASSERT_TRUE(listed(page, factors++));
      ASSERT_TRUE(testkit::waitForNextFrame(page));
      testkit::saveScreenshot(world_.window(), "mfa_settings_" + size + "_" + theme + ".png");
      // The name includes the theme and size, so each round's name is unique and the server does
      // not refuse it as a duplicate.
      addNamed(page, "Laptop " + theme + " " + size);
      ASSERT_TRUE(enrolled());
      ASSERT_TRUE(testkit::waitForNextFrame(top()));
      testkit::saveScreenshot(world_.window(), "mfa_setup_" + size + "_" + theme + ".png");
    }
  }
}

}  // namespace
}  // namespace vandrelle
