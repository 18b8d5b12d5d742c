#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <string>

#include "app/widgets/frame_animator.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/page_header.h"
#include "app/widgets/primary_button.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

class ScreenContext;

// Sign-in and registration with an e-mail address and a password, in a
// centred scrolling column at most 420 wide whose parts fade in one after
// the other: the app's tile and name over "Welcome back" or "Create your
// account", the success and error boxes, the fields "Email", "Password" and,
// when registering, "Confirm Password", the main button, "Forgot password?"
// (signing in only) and the line that switches the mode.
//
// The fields are checked only on submit, each message under its field, and
// nothing is sent while one is refused. Signing in: an account with a
// verified second factor goes on to `MfaVerifyScreen`; otherwise the page
// closes back to the page below, or, with none below, a new navigation shell
// is put in place, and a sync of the new session starts at once. Registering:
// without a session yet (the backend waits for the address to be confirmed)
// the page says so and returns to signing in with the address and password
// kept; with one it ends as a sign-in does.
// A refusal shows the server's message, anything else a fixed text. While a
// request runs the buttons cannot be pressed and the main one spins; a page
// closed meanwhile drops the answer and goes nowhere.
//
// Enter: in "Email" moves on to "Password"; in "Password" submits when
// signing in, else moves on to "Confirm Password", which submits. Escape and
// the back arrow close the page when there is a page below.
//
// Widgets named "auth_screen", "auth_title", "auth_subtitle",
// "auth_success" ("auth_success_text"), "auth_error" ("auth_error_text"),
// the fields "auth_email", "auth_password", "auth_confirm_password" (see
// LabeledTextField), "auth_submit", "auth_forgot_password",
// "auth_mode_prompt", "auth_mode_toggle"; the back arrow "back_button".
// Threads: main loop only; the context outlives the page.
class AuthScreen : public Gtk::Box {
 public:
  static constexpr char kWelcomeBack[] = "Welcome back";
  static constexpr char kCreateYourAccount[] = "Create your account";
  static constexpr char kUnexpected[] = "An unexpected error occurred. Please try again.";
  static constexpr char kAccountCreated[] = "Account created! Check your email to confirm, then sign in.";
  static constexpr char kEnterEmailFirst[] = "Enter your email address first.";
  static constexpr char kResetSent[] = "Password reset email sent! Check your inbox.";
  static constexpr char kResetFailed[] = "Failed to send reset email. Please try again.";
  static constexpr int kMaxWidth = 420;

  // `close` closes the route that holds this page; without one there is no
  // page below to return to.
  AuthScreen(const ScreenContext& context, std::function<void()> close);

  // Opens the page above everything else on the context's modal host.
  static void open(const ScreenContext& context);

  bool isSigningIn() const { return signInMode_; }
  bool isLoading() const { return loading_; }
  const std::string& errorMessage() const { return error_; }
  const std::string& successMessage() const { return success_; }

 private:
  // Signal handlers
  void submit();
  void resetPassword();
  void toggleMode();
  void onPasswordDone();
  void onSignedIn();
  void onSignedUp(bool hasSession);
  void onFailed(const std::string& message);

  // Checks every field, each message under its field; true when all pass.
  bool validateForm();

  // Rebuild from state
  void showState();
  void shakeErrorBox(double progress);

  const ScreenContext& context_;
  std::function<void()> close_;
  PageContext self_;
  bool signInMode_ = true;
  bool loading_ = false;
  std::string error_;
  std::string success_;

  // Widgets
  PageHeader appBar_;
  Gtk::ScrolledWindow scroller_;
  MaxWidthFrame frame_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box logo_;
  MaterialIcon logoIcon_;
  Gtk::Label title_{"Vandrelle"};
  Gtk::Label subtitle_;
  Gtk::Box successBox_{Gtk::ORIENTATION_HORIZONTAL, 12};
  MaterialIcon successIcon_;
  Gtk::Label successText_;
  Gtk::Box errorBox_{Gtk::ORIENTATION_HORIZONTAL, 12};
  MaterialIcon errorIcon_;
  Gtk::Label errorText_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 12};
  LabeledTextField email_;
  LabeledTextField password_;
  LabeledTextField confirmation_;
  PrimaryButton submit_;
  Gtk::Button forgot_;
  Gtk::Box modeLine_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label modePrompt_;
  Gtk::Button modeToggle_;
  FrameAnimator shake_;
};

}  // namespace vandrelle
