#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <optional>
#include <string>

#include "app/widgets/material_icon.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/otp_code_field.h"
#include "app/widgets/page_header.h"
#include "app/widgets/primary_button.h"
#include "platform/backend/auth_records.h"
#include "platform/ui/dropped_widgets.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

class ScreenContext;

// Enrols a new authenticator under the name given and confirms it with its
// first code, under the app bar "Setup MFA" with a back arrow.
//
// A spinner while the enrolment runs; then "Protect Your Account", the
// instruction and one of: the success box with "Done" (closes the page); the
// enrolment's failure with "Try Again" (enrols again); or the QR code of the
// enrolment's otpauth URI on a white card, the code field, the error in
// `danger` and "Verify Code" (a spinner while the code is checked).
//
// The enrolment's secret and URI live only in this page: never logged or
// stored, wiped once the factor is confirmed and when the page goes, with the
// code field. Leaving before a code leaves the factor unconfirmed.
//
// Widgets named "mfa_setup_screen", "mfa_setup_spinner", "mfa_setup_heading",
// "mfa_setup_instruction", "mfa_setup_success", "mfa_setup_success_text",
// "mfa_setup_done", "mfa_setup_failure", "mfa_setup_failure_text",
// "mfa_setup_try_again", "mfa_setup_enrollment", "mfa_qr_code",
// "mfa_code", "mfa_setup_error", "mfa_setup_verify"; the back arrow
// "back_button".
// Threads: main loop only; the context outlives the page.
class MfaSetupScreen : public Gtk::Box {
 public:
  static constexpr char kTitle[] = "Setup MFA";
  static constexpr char kHeading[] = "Protect Your Account";
  static constexpr char kInstruction[] =
      "Scan the QR code below with your authenticator app (like Google Authenticator or Authy), then enter the "
      "6-digit code to verify.";
  static constexpr char kEnrollFailed[] = "Failed to start MFA enrollment.";
  static constexpr char kVerifyFailed[] = "Failed to verify code. Please try again.";
  static constexpr char kEnabled[] = "Two-Factor Authentication successfully enabled!";
  static constexpr int kMaxWidth = 480;

  // `close` closes the route that holds this page.
  MfaSetupScreen(const ScreenContext& context, std::string name, std::function<void()> close);
  ~MfaSetupScreen() override;

  // Opens the page above everything else; `onClosed` runs however it closes.
  static void open(const ScreenContext& context, const std::string& name, std::function<void()> onClosed);

  bool isLoading() const { return loading_; }
  bool isVerifying() const { return verifying_; }

 private:
  // Signal handlers
  void startEnrollment();
  void verifyCode();
  void onEnrolled(TotpEnrollment enrollment);
  void onVerified();
  void forgetEnrollment();

  // Rebuild from state
  void showState();

  std::string name_;
  std::function<void()> close_;
  PageContext self_;
  bool loading_ = true;
  bool verifying_ = false;
  std::string error_;
  std::string success_;
  std::optional<TotpEnrollment> enrollment_;

  // Widgets
  PageHeader appBar_;
  Gtk::Spinner spinner_;
  Gtk::ScrolledWindow scroller_;
  MaxWidthFrame frame_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label heading_{kHeading};
  Gtk::Label instruction_{kInstruction};
  Gtk::Box successBox_{Gtk::ORIENTATION_HORIZONTAL, 12};
  MaterialIcon successIcon_;
  Gtk::Label successText_;
  PrimaryButton done_;
  Gtk::Box failure_{Gtk::ORIENTATION_VERTICAL, 12};
  MaterialIcon failureIcon_;
  Gtk::Label failureText_;
  Gtk::Button& tryAgain_;  // managed by failure_
  Gtk::Box enrollmentBox_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box qrSlot_{Gtk::ORIENTATION_VERTICAL};
  DroppedWidgets droppedCodes_;
  OtpCodeField code_;
  Gtk::Label codeError_;
  PrimaryButton verify_;
};

}  // namespace vandrelle
