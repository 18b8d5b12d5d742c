#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <chrono>
#include <string>

#include "app/widgets/icon_badge.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

// "Link Account": gives the current anonymous account an e-mail address and
// a password, on a card over the modal host. A shield in a tinted circle,
// the title, the explanation, the fields "Email Address" and "Password"
// (hidden), the error in `danger`, "Cancel" and "Secure Account".
//
// "Secure Account" (or Enter in "Password"): an empty field says so and asks
// nothing, and so does a password the sign-in page would refuse ("At least 8
// characters"); otherwise the account is updated and, half a second later so the
// user sees it settle, the dialog answers true. A failure shows the error's
// text without its prefixes, up to its first comma. While the request runs
// both buttons are disabled and "Secure Account" spins; a dialog closed
// meanwhile drops the answer. "Cancel", Escape and a click outside answer
// false.
//
// Widgets named "upgrade_account_dialog", "upgrade_account_title",
// "upgrade_account_text", the fields "upgrade_email" and "upgrade_password"
// (see LabeledTextField), "upgrade_account_error", "upgrade_account_cancel",
// "upgrade_account_secure" (its spinner "upgrade_account_spinner").
// Threads: main loop only.
class UpgradeAccountDialog : public Gtk::Box {
 public:
  static constexpr char kTitle[] = "Link Account";
  static constexpr char kText[] = "Link an email and password to secure your data and enable cross-device syncing.";
  static constexpr char kBothNeeded[] = "Please enter both email and password.";
  static constexpr std::chrono::milliseconds kSettleDelay{500};

  explicit UpgradeAccountDialog(ModalAnswer<bool> answer, ModalHost& host);

  // Shows the dialog; true once the account is linked, false otherwise.
  static Task<bool> show(ModalHost& host);

  bool isLoading() const { return loading_; }
  const std::string& errorMessage() const { return error_; }

 private:
  // Signal handlers
  void upgrade();
  void onLinked();

  // Rebuild from state
  void showState();

  ModalAnswer<bool> answer_;
  PageContext self_;
  bool loading_ = false;
  std::string error_;

  // Widgets
  IconBadge shield_;
  Gtk::Label title_{kTitle};
  Gtk::Label text_{kText};
  LabeledTextField email_;
  LabeledTextField password_;
  Gtk::Label errorLabel_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button& cancel_;  // managed by buttons_
  Gtk::Button& secure_;  // managed by buttons_
  Gtk::Box secureContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Spinner spinner_;
  Gtk::Label secureLabel_{"Secure Account"};
};

}  // namespace vandrelle
