/*
 * Shows the second-factor code page as a full-page route. The entry's activation and the Verify
 * button both call verifyCode, which checks the code locally, picks the factor with
 * verificationFactor and sends the trimmed code to AuthService::verifyTotp. Success closes the
 * route and then replaces the shell; failure shows the server's message or kFailed. Cancel and the
 * app bar's back action start a sign-out whose outcome is ignored, and openFullPage is given
 * startSignOut as well.
 */
#include "app/screens/auth/mfa_verify_screen.h"

#include "app/screen_context.h"
#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/mfa_code_rule.h"
#include "app/screens/auth/mfa_look.h"
#include "app/screens/auth/verification_factor.h"
#include "app/services/cloud/auth_service.h"
#include "app/widgets/dialog_parts.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/full_page_route.h"

namespace vandrelle {
namespace {

constexpr int kShieldSize = 80;

Gtk::Label& verifyStyled(Gtk::Label& label, const char* name, const char* styleClass) {
  return styleMfaLabel(label, name, styleClass, MfaTextAlign::centre);
}

}  // namespace

// Both the success and error handlers are empty, so a failed sign-out is neither reported nor
// retried.
void startSignOut() {
  AuthService::signOut().then([] {}, [](std::exception_ptr) {});
}

MfaVerifyScreen::MfaVerifyScreen(const ScreenContext& context, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      close_(std::move(close)),
      self_(context.modalHost(), *this),
      appBar_("", "page-title", [this] { cancelAndSignOut(); }),
      shield_(MaterialIcon::kShield, kShieldSize),
      code_([this] { verifyCode(); }),
      verify_([this] { verifyCode(); }, "Verify"),
      cancel_(dialogButton("Cancel & Sign Out", "mfa_cancel_sign_out", "dialog-confirm")) {
  installMfaLook();
  set_name("mfa_verify_screen");
  get_style_context()->add_class("vd-page");
  get_style_context()->add_class("page-padding");
  pack_start(appBar_, Gtk::PACK_SHRINK);

  shield_.get_style_context()->add_class("mfa-icon");
  column_.pack_start(shield_, Gtk::PACK_SHRINK);
  column_.pack_start(verifyStyled(title_, "mfa_verify_title", "mfa-title"), Gtk::PACK_SHRINK);
  column_.pack_start(verifyStyled(prompt_, "mfa_verify_prompt", "mfa-text"), Gtk::PACK_SHRINK);
  code_.set_name("mfa_code");
  code_.set_margin_top(16);
  column_.pack_start(code_, Gtk::PACK_SHRINK);
  column_.pack_start(verifyStyled(errorLabel_, "mfa_verify_error", "mfa-error"), Gtk::PACK_SHRINK);
  verify_.set_name("mfa_verify_button");
  column_.pack_start(verify_, Gtk::PACK_SHRINK);
  cancel_.set_halign(Gtk::ALIGN_CENTER);
  cancel_.signal_clicked().connect([this] { cancelAndSignOut(); });
  column_.pack_start(cancel_, Gtk::PACK_SHRINK);
  column_.set_valign(Gtk::ALIGN_CENTER);
  frame_.add(column_);
  frame_.set_halign(Gtk::ALIGN_FILL);
  pack_start(frame_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // This is set after show_all, so only showState decides whether the error label is visible.
  errorLabel_.set_no_show_all(true);
  showState();
  // Focus is taken when the entry is mapped, that is once the page is actually on screen.
  code_.signal_map().connect([this] { code_.grab_focus(); });
}

void MfaVerifyScreen::open(const ScreenContext& context) {
  openFullPage(
      context.modalHost(),
      [&context](std::function<void()> close) -> Gtk::Widget& {
        return *Gtk::manage(new MfaVerifyScreen(context, std::move(close)));
      },
      startSignOut);
}

void MfaVerifyScreen::verifyCode() {
  // Enter and the Verify button both lead here, and this stops a second request while one is
  // pending.
  if (loading_) return;
  const std::string typed = code_.get_text();
  // The local check runs before anything else. "12345" fails here with kInvalidCode and never
  // reaches the backend.
  if (const auto problem = mfa_code_rule::codeProblem(typed)) {
    error_ = *problem;
    showState();
    return;
  }
  const auto factors = AuthService::getFactors();
  if (factors.empty()) {
    error_ = kNoFactors;
    showState();
    return;
  }
  // loading_ is set before the factor is chosen, so every later path, including the missing-TOTP
  // one, goes through onFailed to clear it.
  loading_ = true;
  error_.clear();
  showState();
  const auto factor = verificationFactor(factors);
  if (!factor) {
    onFailed(kFailed);
    return;
  }
  AuthService::verifyTotp(mfa_code_rule::trimmedCode(typed), factor->id)
      .then(
          [this, self = self_](AuthSession) {
            // The page may be gone by the time the answer arrives. In that case neither handler
            // touches it.
            if (self.isShown()) onVerified();
          },
          [this, self = self_](std::exception_ptr error) {
            if (self.isShown()) onFailed(authFailureText(error, kFailed));
          });
}

void MfaVerifyScreen::cancelAndSignOut() {
  startSignOut();
  close_();
}

void MfaVerifyScreen::onVerified() {
  // Closed first: replacing the shell dismisses every route still open,
  // which for this page would mean signing out.
  close_();
  context_.replaceShell();
}

void MfaVerifyScreen::onFailed(const std::string& message) {
  loading_ = false;
  error_ = message;
  showState();
}

void MfaVerifyScreen::showState() {
  errorLabel_.set_text(error_);
  errorLabel_.set_visible(!error_.empty());
  verify_.setBusy(loading_);
}

}  // namespace vandrelle
