/*
 * Shows the account picked in the selection provider. Watches on the selection and on the accounts
 * both run follow, which asks chooseAccountPage for one of four faces shown in a stack. An account
 * face keeps its page body while the same account stays in the same group, updating it in place;
 * otherwise the body and the floating action button are rebuilt. The action opens the sheet that
 * fits the account's group, reading the account kept in shown_ when it is clicked.
 */
#include "app/screens/accounts/account_detail_screen.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/update_balance_sheet.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/widgets/async_section.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

using account_detail::AccountGroup;
using Face = account_detail::AccountPageChoice::Face;

// Glyph code shown on the action button of bare-balance accounts in place of the add icon.
constexpr std::uint32_t kEditIcon = 0xE3C9;  // edit

const ScreenRules kAccountPageRules(
        "button.account-back { background-image: none; background-color: @vd_surfaceRaised; border: none;"
        "  box-shadow: none; border-radius: 12px; padding: 10px; min-height: 0; min-width: 0; }"
        "button.account-back:hover { background-color: shade(@vd_surfaceRaised, 1.08); }"
        "button.account-back label { color: @vd_textPrimary; }"
        ".account-name { font-size: 22px; font-weight: 800; color: @vd_textPrimary; }"
        ".account-section-caption { font-size: 13px; font-weight: 600; color: @vd_textSecondary; }"
        ".account-note { color: @vd_textSecondary; }"
        ".bare-balance-icon { color: alpha(@vd_textSecondary, 0.5); }"
        ".bare-balance-text { font-size: 16px; color: @vd_textSecondary; }"
        ".bare-balance-hint { font-size: 14px; color: alpha(@vd_textSecondary, 0.8); }"
        ".holding-initial { background-color: @vd_surfaceRaised; border-radius: 10px; color: @vd_textPrimary;"
        "  font-weight: 700; }"
        ".holding-label { font-size: 15px; font-weight: 700; color: @vd_textPrimary; }"
        ".holding-name { font-size: 13px; color: @vd_textSecondary; }"
        ".holding-class { font-size: 12px; color: @vd_textSecondary; }"
        ".holding-value { font-size: 15px; font-weight: 700; color: @vd_textPrimary; }"
        ".holding-quantity { font-size: 12px; color: @vd_textSecondary; }"
        "button.holding-icon-button { padding: 2px; min-height: 0; min-width: 0; }"
        "button.holding-history label { color: @vd_primary; }"
        "button.holding-delete label { color: @vd_danger; }");

// The account page's looks, one rule set for every page made.
void styleAccountPages() {
  kAccountPageRules.install();
}

}  // namespace

AccountDetailScreen::AccountDetailScreen(const ScreenContext& context) : context_(context) {
  styleAccountPages();
  set_name("account_detail_screen");
  get_style_context()->add_class("vd-page");
  message_.set_name("account_message");
  message_.get_style_context()->add_class("account-note");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_margin_start(24);
  message_.set_margin_end(24);
  spinner_.set_name("account_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  faces_.add(message_, "message");
  faces_.add(spinner_, "loading");
  add(faces_);
  show_all();

  ProviderContainer& container = context.container();
  // Both watches call follow, so a change to either the selection or the account list re-chooses
  // the face. The destructor disconnects them before the members they touch go.
  selectionWatch_ = container.watch(selectedAccountIdProvider, [this] { follow(); });
  accountsWatch_ = container.watch(accountsProvider, [this] { follow(); });
  // Runs once now, so the page shows the current state before any provider changes.
  follow();
}

AccountDetailScreen::~AccountDetailScreen() {
  selectionWatch_.disconnect();
  accountsWatch_.disconnect();
}

void AccountDetailScreen::follow() {
  ProviderContainer& container = context_.container();
  const auto choice =
      account_detail::chooseAccountPage(container.read(selectedAccountIdProvider), container.read(accountsProvider));
  switch (choice.face) {
    case Face::noAccount:
      return showMessage(account_detail::kNoAccountText);
    case Face::error:
      return showMessage(AsyncSectionFrame::errorText(choice.error));
    case Face::loading:
      // Drops any page and action button, so only the spinner shows while loading.
      dropPage();
      spinner_.start();
      faces_.set_visible_child("loading");
      return;
    case Face::account:
      return showAccount(*choice.account);
  }
}

void AccountDetailScreen::showMessage(const std::string& text) {
  dropPage();
  message_.set_text(text);
  faces_.set_visible_child("message");
}

void AccountDetailScreen::dropPage() {
  spinner_.stop();
  // With shown_ cleared, a late click on the action does nothing.
  shown_.reset();
  if (body_) faces_.remove(*body_);
  body_.reset();
  // The action button sits as an overlay on this screen, so it is removed here rather than from
  // the stack.
  if (action_) Gtk::Container::remove(*action_);
  action_.reset();
}

void AccountDetailScreen::showAccount(const Account& account) {
  spinner_.stop();
  const AccountGroup group = account_detail::accountGroupOf(account.type());
  // Same id and same group keeps the body and button, for example after a balance edit. A type
  // change that moves the account to another group needs a different body and action, so it falls
  // through to a rebuild.
  if (body_ && body_->accountId() == account.id() && body_->group() == group) {
    shown_ = account;
    body_->setAccount(account);
    return;
  }
  dropPage();
  shown_ = account;
  body_ = std::make_unique<AccountPageBody>(context_, account);
  faces_.add(*body_, "account");
  faces_.set_visible_child(*body_);
  const bool bare = group == AccountGroup::bareBalance;
  // Cash accounts add transactions, holdings and liabilities add entries, and bare-balance
  // accounts edit their balance; the name matches the sheet that onAction opens.
  const char* actionName = group == AccountGroup::cash          ? "Add Transaction"
                           : group == AccountGroup::holdings    ? "Add Holding"
                           : group == AccountGroup::liabilities ? "Add Liability"
                                                                : "Update Balance";
  // The button holds only a callback into onAction, which reads shown_ on each click, so an
  // in-place update needs no new button.
  action_ = std::make_unique<FloatingAddButton>([this] { onAction(); }, actionName, FloatingAddButton::Look::iconOnly,
                                                bare ? kEditIcon : FloatingAddButton::kAddIcon);
  action_->set_name("account_action");
  add_overlay(*action_);
  action_->show_all();
}

void AccountDetailScreen::onAction() {
  if (!shown_) return;
  switch (account_detail::accountGroupOf(shown_->type())) {
    case AccountGroup::cash: {
      // valueOrNull is null while the accounts load or failed, and the sheet then gets an empty
      // list with the shown account's id still preselected.
      const auto* accounts = context_.container().read(accountsProvider).valueOrNull();
      showAddTransactionSheet(context_, accounts ? *accounts : std::vector<Account>{}, shown_->id());
      return;
    }
    case AccountGroup::holdings:
    // Liabilities share the holding sheet with holdings accounts.
    case AccountGroup::liabilities:
      showAddHoldingSheet(context_, *shown_);
      return;
    case AccountGroup::bareBalance:
      showUpdateBalanceSheet(context_, *shown_);
      return;
  }
}

}  // namespace vandrelle
