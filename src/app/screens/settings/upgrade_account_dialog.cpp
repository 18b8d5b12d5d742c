/*
 * A modal card that asks for an e-mail and a password and links them to the current account
 * through AuthService. The constructor lays out the widgets and wires both the button and Enter to
 * upgrade(). upgrade() checks the fields, sets loading_ and starts the request, whose result goes
 * to onLinked() or into error_. showState() is the one place that maps loading_ and error_ onto
 * the widgets, and each change to them is followed by a call to it. Every async callback first
 * checks self_, so a dialog that has closed is left alone.
 */
#include "app/screens/settings/upgrade_account_dialog.h"

#include <glibmm/main.h>

#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/auth_field_rules.h"
#include "app/widgets/dialog_parts.h"
#include "app/services/cloud/auth_service.h"
#include "app/widgets/material_icon.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

// A corner radius of half the 64 size makes the badge a circle.
constexpr BadgeShape kShieldCircle{.size = 64, .cornerRadius = 32, .fillOpacity = 0.12, .glyphSize = 32};
constexpr int kUpgradeDialogWidth = 360;

}  // namespace

UpgradeAccountDialog::UpgradeAccountDialog(ModalAnswer<bool> answer, ModalHost& host)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      answer_(std::move(answer)),
      self_(host, *this),
      shield_(MaterialIcon::kShield, std::nullopt, kShieldCircle),
      email_("upgrade_email", "Email Address", "", {.onSubmit = [this] { password_.entry().grab_focus(); }, .email = true}),
      password_("upgrade_password", "Password", "", {.onSubmit = [this] { upgrade(); }, .secret = true}),
      cancel_(dialogButton("Cancel", "upgrade_account_cancel", "dialog-cancel")),
      secure_(dialogButton("Secure Account", "upgrade_account_secure", "dialog-filled")) {
  set_name("upgrade_account_dialog");
  get_style_context()->add_class("dialog-card");
  set_size_request(kUpgradeDialogWidth, -1);
  set_margin_start(24);
  set_margin_end(24);

  shield_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(shield_, Gtk::PACK_SHRINK);
  title_.set_name("upgrade_account_title");
  title_.get_style_context()->add_class("dialog-title");
  pack_start(title_, Gtk::PACK_SHRINK);
  text_.set_name("upgrade_account_text");
  text_.get_style_context()->add_class("dialog-message");
  text_.set_line_wrap(true);
  text_.set_max_width_chars(36);
  text_.set_justify(Gtk::JUSTIFY_CENTER);
  pack_start(text_, Gtk::PACK_SHRINK);
  pack_start(email_, Gtk::PACK_SHRINK);
  pack_start(password_, Gtk::PACK_SHRINK);
  errorLabel_.set_name("upgrade_account_error");
  errorLabel_.get_style_context()->add_class("dialog-error");
  errorLabel_.set_line_wrap(true);
  errorLabel_.set_xalign(0);
  pack_start(errorLabel_, Gtk::PACK_SHRINK);

  cancel_.signal_clicked().connect([this] { answer_.give(false); });
  spinner_.set_name("upgrade_account_spinner");
  spinner_.set_size_request(16, 16);
  spinner_.get_style_context()->add_class("primary-button-spinner");
  secureContent_.pack_start(spinner_, Gtk::PACK_SHRINK);
  secureContent_.pack_start(secureLabel_, Gtk::PACK_SHRINK);
  // The spinner goes beside the label, so the label is ours.
  secure_.remove();
  secure_.add(secureContent_);
  secure_.signal_clicked().connect([this] { upgrade(); });
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.set_margin_top(8);
  buttons_.pack_start(cancel_, Gtk::PACK_SHRINK);
  buttons_.pack_start(secure_, Gtk::PACK_SHRINK);
  pack_start(buttons_, Gtk::PACK_SHRINK);
  // show_all runs first so the whole card appears; only then are the error label and spinner kept
  // out of later show_all calls, which leaves their visibility to showState.
  show_all();
  for (Gtk::Widget* stateful : std::initializer_list<Gtk::Widget*>{&errorLabel_, &spinner_})
    stateful->set_no_show_all(true);
  showState();
  // Focus is taken when the entry is mapped, that is, once the card is actually on screen.
  email_.entry().signal_map().connect([this] { email_.entry().grab_focus(); });
}

Task<bool> UpgradeAccountDialog::show(ModalHost& host) {
  return host
      .present<bool>(ModalKind::dialog,
                     [&host](const ModalAnswer<bool>& answer) {
                       return Gtk::manage(new UpgradeAccountDialog(answer, host));
                     })
      .next([](std::optional<bool> answer) { return answer.value_or(false); });
}

void UpgradeAccountDialog::upgrade() {
  // Stops a second request from Enter or the button while one is running.
  if (loading_) return;
  // Only the e-mail is trimmed; the password is checked and sent exactly as typed.
  const std::string email(trimWhiteSpace(email_.text()));
  if (email.empty() || password_.text().empty()) {
    error_ = kBothNeeded;
    showState();
    return;
  }
  // The sign-in page's rule, so that the account opens on another computer.
  if (const auto tooShort = auth_field_rules::passwordProblem(password_.text(), auth_field_rules::Mode::signIn)) {
    error_ = *tooShort;
    showState();
    return;
  }
  loading_ = true;
  error_.clear();
  showState();
  AuthService::upgradeToEmail(email, password_.text())
      .then(
          [this, self = self_] {
            // On success loading_ stays true, so both buttons stay disabled through the settle
            // delay until the answer is given.
            if (self.isShown()) onLinked();
          },
          [this, self = self_](std::exception_ptr error) {
            if (!self.isShown()) return;
            loading_ = false;
            error_ = linkFailureText(error);
            showState();
          });
}

void UpgradeAccountDialog::onLinked() {
  Glib::signal_timeout().connect_once(
      [this, self = self_] {
        // The dialog may close during the delay, hence the second check.
        if (self.isShown()) answer_.give(true);
      },
      static_cast<unsigned>(kSettleDelay.count()));
}

void UpgradeAccountDialog::showState() {
  errorLabel_.set_text(error_);
  errorLabel_.set_visible(!error_.empty());
  spinner_.set_visible(loading_);
  if (loading_) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  cancel_.set_sensitive(!loading_);
  secure_.set_sensitive(!loading_);
}

}  // namespace vandrelle
