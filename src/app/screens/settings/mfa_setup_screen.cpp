/*
 * Runs TOTP enrolment for one named authenticator. It starts an enrolment on the server, shows the
 * QR for the returned URI, verifies a typed code, and then shows success with a Done button. The
 * state lives in loading_, verifying_, error_, success_ and enrollment_. Each step changes those
 * and calls showState, which alone decides what is visible. The secret and URI are wiped when
 * verification succeeds, when the page is destroyed, and when an enrolment arrives after the page
 * is gone.
 */
#include "app/screens/settings/mfa_setup_screen.h"

#include <algorithm>

#include "app/screen_context.h"
#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/mfa_code_rule.h"
#include "app/screens/auth/mfa_look.h"
#include "app/services/cloud/auth_service.h"
#include "app/widgets/dialog_parts.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/qr_code_view.h"
#include "platform/ui/full_page_route.h"

namespace vandrelle {
namespace {


Gtk::Label& setupStyled(Gtk::Label& label, const char* name, const char* styleClass) {
  return styleMfaLabel(label, name, styleClass, MfaTextAlign::start);
}

// Overwrites the text before it is released, so the secret does not linger
// in freed memory.
void wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

}  // namespace

MfaSetupScreen::MfaSetupScreen(const ScreenContext& context, std::string name, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      name_(std::move(name)),
      close_(std::move(close)),
      self_(context.modalHost(), *this),
      appBar_(kTitle, "page-title", [this] { close_(); }),
      successIcon_(MaterialIcon::kCheckCircle, 28),
      done_([this] { close_(); }, "Done"),
      failureIcon_(MaterialIcon::kError, 48),
      tryAgain_(dialogButton("Try Again", "mfa_setup_try_again", "dialog-confirm")),
      code_([this] { verifyCode(); }),
      verify_([this] { verifyCode(); }, "Verify Code") {
  installMfaLook();
  set_name("mfa_setup_screen");
  get_style_context()->add_class("vd-page");
  get_style_context()->add_class("page-padding");
  pack_start(appBar_, Gtk::PACK_SHRINK);
  spinner_.set_name("mfa_setup_spinner");
  spinner_.set_size_request(36, 36);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.get_accessible()->set_name("Loading");
  pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);

  column_.pack_start(setupStyled(heading_, "mfa_setup_heading", "mfa-title"), Gtk::PACK_SHRINK);
  column_.pack_start(setupStyled(instruction_, "mfa_setup_instruction", "mfa-text"), Gtk::PACK_SHRINK);

  successBox_.set_name("mfa_setup_success");
  successBox_.get_style_context()->add_class("mfa-success-box");
  successBox_.pack_start(successIcon_, Gtk::PACK_SHRINK);
  successBox_.pack_start(setupStyled(successText_, "mfa_setup_success_text", "mfa-success-text"), Gtk::PACK_EXPAND_WIDGET);
  column_.pack_start(successBox_, Gtk::PACK_SHRINK);
  done_.set_name("mfa_setup_done");
  column_.pack_start(done_, Gtk::PACK_SHRINK);

  failure_.set_name("mfa_setup_failure");
  failure_.set_margin_top(24);
  failureIcon_.get_style_context()->add_class("mfa-error-icon");
  failure_.pack_start(failureIcon_, Gtk::PACK_SHRINK);
  failure_.pack_start(styleMfaLabel(failureText_, "mfa_setup_failure_text", "mfa-error", MfaTextAlign::centre),
                      Gtk::PACK_SHRINK);
  tryAgain_.set_halign(Gtk::ALIGN_CENTER);
  tryAgain_.signal_clicked().connect([this] { startEnrollment(); });
  failure_.pack_start(tryAgain_, Gtk::PACK_SHRINK);
  column_.pack_start(failure_, Gtk::PACK_SHRINK);

  enrollmentBox_.set_name("mfa_setup_enrollment");
  enrollmentBox_.pack_start(qrSlot_, Gtk::PACK_SHRINK);
  code_.set_name("mfa_code");
  enrollmentBox_.pack_start(code_, Gtk::PACK_SHRINK);
  enrollmentBox_.pack_start(setupStyled(codeError_, "mfa_setup_error", "mfa-error"), Gtk::PACK_SHRINK);
  verify_.set_name("mfa_setup_verify");
  enrollmentBox_.pack_start(verify_, Gtk::PACK_SHRINK);
  column_.pack_start(enrollmentBox_, Gtk::PACK_SHRINK);

  frame_.add(column_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(frame_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // show_all has already shown these parts. Marking them no-show-all keeps a later show_all from
  // an ancestor from showing every state at once, and leaves their visibility to showState.
  for (Gtk::Widget* stateful : std::initializer_list<Gtk::Widget*>{
           &spinner_, &scroller_, &successBox_, &done_, &failure_, &enrollmentBox_, &codeError_})
    stateful->set_no_show_all(true);
  startEnrollment();
}

// Closing the page mid-enrolment still wipes the secret and URI it holds.
MfaSetupScreen::~MfaSetupScreen() { forgetEnrollment(); }

void MfaSetupScreen::open(const ScreenContext& context, const std::string& name, std::function<void()> onClosed) {
  openFullPageWithCloseHook(
      context.modalHost(),
      [&context, name](std::function<void()> close) -> Gtk::Widget& {
        return *Gtk::manage(new MfaSetupScreen(context, name, std::move(close)));
      },
      std::move(onClosed));
}

void MfaSetupScreen::startEnrollment() {
  loading_ = true;
  // Clearing the error hides the failure box while the request runs; Try Again reaches here too.
  error_.clear();
  showState();
  AuthService::enrollTotp(name_).then(
      [this, self = self_](TotpEnrollment enrollment) {
        // An enrolment that arrives after the page closed is not shown; its secret and URI are
        // wiped and it is dropped.
        if (self.isShown()) {
          onEnrolled(std::move(enrollment));
        } else {
          wipe(enrollment.secret);
          wipe(enrollment.uri);
        }
      },
      [this, self = self_](std::exception_ptr error) {
        // A failure leaves enrollment_ empty, so showState shows the failure box with Try Again
        // rather than the code field.
        if (!self.isShown()) return;
        loading_ = false;
        error_ = authFailureText(error, kEnrollFailed);
        showState();
      });
}

void MfaSetupScreen::onEnrolled(TotpEnrollment enrollment) {
  loading_ = false;
  enrollment_ = std::move(enrollment);
  // The SVG picture of the answer is not used: the QR is drawn here.
  wipe(enrollment_->qrCode);
  // The QR is drawn from the URI, which is kept until verification succeeds or the page is
  // destroyed.
  auto* qr = Gtk::manage(new QrCodeView(enrollment_->uri));
  qr->set_name("mfa_qr_code");
  qrSlot_.pack_start(*qr, Gtk::PACK_SHRINK);
  qr->show();
  showState();
  code_.grab_focus();
}

void MfaSetupScreen::verifyCode() {
  // Guards against a second submit while one is running, for example Enter in the field right
  // after pressing Verify Code.
  if (verifying_) return;
  const std::string typed = code_.get_text();
  // A malformed code is rejected locally with the rule's message, shown under the field, and no
  // request is sent.
  if (const auto problem = mfa_code_rule::codeProblem(typed)) {
    error_ = *problem;
    showState();
    return;
  }
  // Without a live enrolment there is no factor id to verify against.
  if (!enrollment_) return;
  verifying_ = true;
  error_.clear();
  showState();
  AuthService::verifyTotp(mfa_code_rule::trimmedCode(typed), enrollment_->id)
      .then(
          [this, self = self_](AuthSession) {
            if (self.isShown()) onVerified();
          },
          [this, self = self_](std::exception_ptr error) {
            if (!self.isShown()) return;
            // A rejected code keeps the enrolment, so the QR and the field stay and another code
            // can be typed.
            verifying_ = false;
            error_ = authFailureText(error, kVerifyFailed);
            showState();
          });
}

void MfaSetupScreen::onVerified() {
  verifying_ = false;
  // A non-empty success_ takes over showState; forgetting the enrolment then also removes the QR
  // and empties the field.
  success_ = kEnabled;
  forgetEnrollment();
  showState();
  done_.grab_focus();
}

void MfaSetupScreen::forgetEnrollment() {
  // Returns at once when nothing is held, so the destructor after a success does nothing more.
  if (!enrollment_) return;
  wipe(enrollment_->secret);
  wipe(enrollment_->uri);
  enrollment_.reset();
  droppedCodes_.dropAll(qrSlot_);
  code_.set_text("");
}

void MfaSetupScreen::showState() {
  // The spinner and the scroller swap: while loading, only the spinner shows.
  spinner_.set_visible(loading_);
  if (loading_) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  scroller_.set_visible(!loading_);
  // Success wins over everything, then a live enrolment, and the failure box shows only when
  // neither holds and error_ has text. The same error_ feeds both error labels, and enrolled picks
  // which one shows: a failed enrolment shows failure_, a rejected code shows codeError_.
  const bool succeeded = !success_.empty();
  const bool enrolled = !succeeded && enrollment_.has_value();
  successText_.set_text(success_);
  successBox_.set_visible(succeeded);
  done_.set_visible(succeeded);
  failureText_.set_text(error_);
  failure_.set_visible(!succeeded && !enrolled && !error_.empty());
  enrollmentBox_.set_visible(enrolled);
  codeError_.set_text(error_);
  codeError_.set_visible(enrolled && !error_.empty());
  verify_.setBusy(verifying_);
}

}  // namespace vandrelle
