#pragma once

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <memory>
#include <optional>

#include "app/models/account.h"
#include "app/screens/accounts/account_page_body.h"
#include "app/widgets/floating_add_button.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The account page (shell page 3). It keeps no state of its own: it
// follows selectedAccountIdProvider and accountsProvider (account_page_choice.h)
// and shows "No account selected", a spinner while the accounts load,
// "Error: " and the message when they fail, or the page of the chosen
// account (AccountPageBody). A new record of the same account updates the
// page in place; another account or type builds it anew.
//
// Once an account shows, the floating button acts for its group: "+" opens
// the add-transaction sheet preset to the account, or the holding sheet for
// it; a bare-balance account's edit button opens the update-balance sheet.
//
// Named "account_detail_screen"; children "account_message",
// "account_spinner", "account_page", "account_action".
//
// Threads: main loop only.
class AccountDetailScreen : public Gtk::Overlay {
 public:
  explicit AccountDetailScreen(const ScreenContext& context);
  ~AccountDetailScreen() override;

  const std::optional<Account>& shownAccount() const { return shown_; }
  AccountPageBody* page() const { return body_.get(); }
  FloatingAddButton* actionButton() const { return action_.get(); }

 private:
  // Signal handlers
  void onAction();

  // Rebuild from state
  void follow();
  void showMessage(const std::string& text);
  void showAccount(const Account& account);
  void dropPage();

  const ScreenContext& context_;
  std::optional<Account> shown_;
  ScopedConnection selectionWatch_;
  ScopedConnection accountsWatch_;

  // Widgets
  Gtk::Stack faces_;
  Gtk::Label message_;
  Gtk::Spinner spinner_;
  std::unique_ptr<AccountPageBody> body_;
  std::unique_ptr<FloatingAddButton> action_;
};

}  // namespace vandrelle
