/*
 * Drives the sign-in and registration page from four pieces of state: signInMode_, loading_,
 * error_ and success_. The handlers change them, then showState redraws every widget from them.
 * submit checks the form, clears the messages and starts AuthService's sign-in or sign-up; each
 * answer is dropped unless self_ reports the page still shown. onSignedIn hands over to
 * MfaVerifyScreen, or starts a sync and then closes the page or replaces the shell. Parts fade in
 * by position through entering, and a newly shown error box shakes through shake_.
 */
#include "app/screens/auth/auth_screen.h"

#include <cmath>
#include <numbers>

#include "app/screen_context.h"
#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/auth_field_rules.h"
#include "app/screens/auth/mfa_look.h"
#include "app/screens/auth/mfa_verify_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "app/widgets/entrance.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/full_page_route.h"

namespace vandrelle {
namespace {

using auth_field_rules::Mode;

constexpr int kLogoSize = 80;
constexpr std::chrono::milliseconds kEntranceStep{80};
constexpr std::chrono::milliseconds kShakeDuration{450};
constexpr double kShakeAmplitude = 8;

Gtk::Label& styled(Gtk::Label& label, const char* name, const char* styleClass) {
  // Header labels are centred; the message texts use start alignment instead.
  return styleMfaLabel(label, name, styleClass, MfaTextAlign::centre);
}

// Wraps a part of the page so it fades in after the parts above it.
Gtk::Widget& entering(Gtk::Widget& part, int position) {
  // The part is shown here because the entrance is set no-show-all, so a later show_all on the
  // page does not reach inside it.
  part.show_all();
  auto* holder = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  holder->pack_start(part, Gtk::PACK_SHRINK);
  holder->show();
  // The delay is 80 ms per position: the form at position 3 waits 240 ms.
  auto* entrance = Gtk::manage(new Entrance(*holder, {.delay = kEntranceStep * position, .slideY = 0.1}));
  // A hidden part takes no room, not even the column's spacing.
  entrance->set_no_show_all(true);
  entrance->set_visible(part.get_visible());
  // From here on the entrance follows the part's visibility, so showState only toggles the parts
  // themselves.
  part.property_visible().signal_changed().connect([&part, entrance] { entrance->set_visible(part.get_visible()); });
  return *entrance;
}

void fillMessageBox(Gtk::Box& box, const char* name, const char* styleClass, MaterialIcon& icon, Gtk::Label& text,
                    const std::string& textName) {
  box.set_name(name);
  box.get_style_context()->add_class(styleClass);
  // Top-aligned so the icon stays beside the first line of a message that takes several lines.
  icon.set_valign(Gtk::ALIGN_START);
  box.pack_start(icon, Gtk::PACK_SHRINK);
  styleMfaLabel(text, textName.c_str(), "auth-message", MfaTextAlign::start);
  box.pack_start(text, Gtk::PACK_EXPAND_WIDGET);
}

Gtk::Button& textButton(Gtk::Button& button, const std::string& text, const char* name) {
  button.set_label(text);
  button.set_name(name);
  button.get_style_context()->add_class("dialog-confirm");
  // showState repeats this for the mode toggle whenever its label changes.
  button.get_accessible()->set_name(text);
  return button;
}

}  // namespace

// The back arrow gets a callback, and the app bar is packed, only when close_ is set.
AuthScreen::AuthScreen(const ScreenContext& context, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      close_(std::move(close)),
      self_(context.modalHost(), *this),
      appBar_("", "page-title", close_ ? std::function<void()>([this] { close_(); }) : std::function<void()>()),
      logoIcon_(MaterialIcon::kSavings, 44),
      successIcon_(MaterialIcon::kCheckCircle, 22),
      errorIcon_(MaterialIcon::kError, 22),
      email_("auth_email", "Email", "", {.onSubmit = [this] { password_.entry().grab_focus(); }, .email = true}),
      password_("auth_password", "Password", "", {.onSubmit = [this] { onPasswordDone(); }, .secret = true}),
      confirmation_("auth_confirm_password", "Confirm Password", "",
                    {.onSubmit = [this] { submit(); }, .secret = true}),
      submit_([this] { submit(); }, "Sign In"),
      shake_(errorBox_, kShakeDuration, [this](double progress) { shakeErrorBox(progress); }) {
  installMfaLook();
  set_name("auth_screen");
  get_style_context()->add_class("vd-page");
  get_style_context()->add_class("page-padding");
  if (close_) pack_start(appBar_, Gtk::PACK_SHRINK);

  logo_.set_name("auth_logo");
  logo_.get_style_context()->add_class("auth-logo");
  logo_.set_size_request(kLogoSize, kLogoSize);
  logo_.set_halign(Gtk::ALIGN_CENTER);
  logoIcon_.set_hexpand(true);
  logoIcon_.set_vexpand(true);
  logo_.pack_start(logoIcon_, Gtk::PACK_EXPAND_WIDGET);
  auto* header = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  header->pack_start(logo_, Gtk::PACK_SHRINK);
  header->pack_start(styled(title_, "auth_title", "auth-title"), Gtk::PACK_SHRINK);
  header->pack_start(styled(subtitle_, "auth_subtitle", "mfa-text"), Gtk::PACK_SHRINK);
  header->set_margin_bottom(16);

  fillMessageBox(successBox_, "auth_success", "mfa-success-box", successIcon_, successText_, "auth_success_text");
  fillMessageBox(errorBox_, "auth_error", "auth-error-box", errorIcon_, errorText_, "auth_error_text");

  form_.pack_start(email_, Gtk::PACK_SHRINK);
  form_.pack_start(password_, Gtk::PACK_SHRINK);
  form_.pack_start(confirmation_, Gtk::PACK_SHRINK);
  submit_.set_name("auth_submit");
  submit_.set_margin_top(8);

  textButton(forgot_, "Forgot password?", "auth_forgot_password").set_halign(Gtk::ALIGN_CENTER);
  forgot_.signal_clicked().connect([this] { resetPassword(); });

  modePrompt_.set_name("auth_mode_prompt");
  modePrompt_.get_style_context()->add_class("mfa-text");
  textButton(modeToggle_, "Register", "auth_mode_toggle").signal_clicked().connect([this] { toggleMode(); });
  modeLine_.set_halign(Gtk::ALIGN_CENTER);
  modeLine_.pack_start(modePrompt_, Gtk::PACK_SHRINK);
  modeLine_.pack_start(modeToggle_, Gtk::PACK_SHRINK);

  // The order of this list is the fade order; each part's index sets its delay.
  int position = 0;
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{header, &successBox_, &errorBox_, &form_, &submit_,
                                                                 &forgot_, &modeLine_})
    column_.pack_start(entering(*part, position++), Gtk::PACK_SHRINK);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  frame_.add(column_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(frame_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // show_all has run first, so every child starts shown. These four are then set no-show-all, so a
  // later show_all cannot reveal them and only showState decides their visibility.
  for (Gtk::Widget* stateful : std::initializer_list<Gtk::Widget*>{&successBox_, &errorBox_, &confirmation_, &forgot_})
    stateful->set_no_show_all(true);
  showState();
  // Focus goes to the email entry each time it is mapped, not at construction.
  email_.entry().signal_map().connect([this] { email_.entry().grab_focus(); });
}

void AuthScreen::open(const ScreenContext& context) {
  // The factory receives the route's close callback, which becomes close_.
  openFullPage(context.modalHost(), [&context](std::function<void()> close) -> Gtk::Widget& {
    return *Gtk::manage(new AuthScreen(context, std::move(close)));
  });
}

bool AuthScreen::validateForm() {
  // All three fields are always checked, so every refused field shows its message at once; in
  // sign-in mode the confirmation's error is cleared.
  const Mode mode = signInMode_ ? Mode::signIn : Mode::registration;
  const auto emailProblem = auth_field_rules::emailProblem(email_.text());
  const auto passwordProblem = auth_field_rules::passwordProblem(password_.text(), mode);
  const auto confirmationProblem =
      signInMode_ ? std::nullopt : auth_field_rules::confirmationProblem(password_.text(), confirmation_.text());
  email_.setError(emailProblem.value_or(""));
  password_.setError(passwordProblem.value_or(""));
  confirmation_.setError(confirmationProblem.value_or(""));
  return !emailProblem && !passwordProblem && !confirmationProblem;
}

void AuthScreen::submit() {
  // loading_ turns away a second Enter or tap while a request runs.
  if (loading_ || !validateForm()) return;
  loading_ = true;
  error_.clear();
  success_.clear();
  showState();
  const std::string email = auth_field_rules::trimmedEmail(email_.text());
  // failed serves both calls; each callback holds its own copy of self_ to ask isShown before
  // touching the page.
  auto failed = [this, self = self_](std::exception_ptr error) {
    if (self.isShown()) onFailed(authFailureText(error, kUnexpected));
  };
  if (signInMode_) {
    AuthService::signIn(email, password_.text())
        .then(
            [this, self = self_](AuthSession) {
              if (self.isShown()) onSignedIn();
            },
            failed);
  } else {
    AuthService::signUp(email, password_.text())
        .then(
            [this, self = self_](SignUpResult result) {
              // A sign-up without a session means the address still needs confirming.
              if (self.isShown()) onSignedUp(result.session.has_value());
            },
            failed);
  }
}

void AuthScreen::onSignedIn() {
  loading_ = false;
  showState();
  // The context is held in a local before close_() runs, so nothing below reads a member once the
  // page's route is closed.
  const ScreenContext& context = context_;
  if (AuthService::getAssuranceLevel() == AssuranceLevel::aal2) {
    // The check's success puts a new shell in place, whose first frame syncs.
    if (close_) close_();
    MfaVerifyScreen::open(context);
    return;
  }
  // The new session's data is exchanged now, not at the loop's next tick.
  SyncService::syncAfterSignIn();
  if (close_) {
    close_();
  } else {
    context.replaceShell();
  }
}

void AuthScreen::onSignedUp(bool hasSession) {
  // With a session, a sign-up ends exactly as a sign-in does, with the same second-factor check
  // and sync.
  if (hasSession) return onSignedIn();
  loading_ = false;
  // Not a toggle: that would clear the message just set.
  signInMode_ = true;
  success_ = kAccountCreated;
  // The email and password are kept; only the confirmation is emptied, since sign-in hides it.
  confirmation_.setText("");
  confirmation_.setError("");
  showState();
}

void AuthScreen::onFailed(const std::string& message) {
  loading_ = false;
  error_ = message;
  showState();
}

void AuthScreen::resetPassword() {
  if (loading_) return;
  const std::string email = auth_field_rules::trimmedEmail(email_.text());
  // Only emptiness is checked here, not the email pattern.
  if (email.empty()) {
    error_ = kEnterEmailFirst;
    showState();
    return;
  }
  loading_ = true;
  error_.clear();
  success_.clear();
  showState();
  // A success clears loading_ itself; a failure goes through onFailed with the reset-specific
  // fallback text.
  AuthService::resetPassword(email).then(
      [this, self = self_] {
        if (!self.isShown()) return;
        loading_ = false;
        success_ = kResetSent;
        showState();
      },
      [this, self = self_](std::exception_ptr error) {
        if (self.isShown()) onFailed(authFailureText(error, kResetFailed));
      });
}

void AuthScreen::toggleMode() {
  if (loading_) return;
  signInMode_ = !signInMode_;
  error_.clear();
  success_.clear();
  // The confirmation is emptied on each switch, so a return to registration starts it blank.
  confirmation_.setText("");
  confirmation_.setError("");
  showState();
}

void AuthScreen::onPasswordDone() {
  if (signInMode_) {
    submit();
  } else {
    confirmation_.entry().grab_focus();
  }
}

void AuthScreen::showState() {
  subtitle_.set_text(signInMode_ ? kWelcomeBack : kCreateYourAccount);
  successText_.set_text(success_);
  successBox_.set_visible(!success_.empty());
  // Worked out before the box is shown, so the shake starts only when an error appears, not when a
  // shown message changes.
  const bool errorAppears = !error_.empty() && !errorBox_.get_visible();
  errorText_.set_text(error_);
  errorBox_.set_visible(!error_.empty());
  if (errorAppears) shake_.start();
  confirmation_.set_visible(!signInMode_);
  submit_.setBusy(loading_);
  submit_.setLabel(signInMode_ ? "Sign In" : "Create Account");
  forgot_.set_visible(signInMode_);
  forgot_.set_sensitive(!loading_);
  modePrompt_.set_text(signInMode_ ? "Don't have an account?" : "Already have an account?");
  const char* toggleText = signInMode_ ? "Register" : "Sign In";
  modeToggle_.set_label(toggleText);
  modeToggle_.get_accessible()->set_name(toggleText);
  modeToggle_.set_sensitive(!loading_);
}

// A damped sideways swing that ends where the box belongs.
void AuthScreen::shakeErrorBox(double progress) {
  // sin(6πp) makes three full swings over the run, and (1 - p) shrinks them to nothing. At p =
  // 0.25 the offset is 8 × sin(1.5π) × 0.75 = -6.
  const double offset = kShakeAmplitude * std::sin(progress * 6 * std::numbers::pi) * (1 - progress);
  const int shift = static_cast<int>(std::lround(offset));
  // A positive shift pads the start and a negative one the end, so the box moves right or left
  // while the other margin stays 0. At p = 1 both margins are 0.
  errorBox_.set_margin_start(std::max(0, shift));
  errorBox_.set_margin_end(std::max(0, -shift));
}

}  // namespace vandrelle
