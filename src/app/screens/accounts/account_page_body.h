#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/screens/accounts/account_balance_card.h"
#include "app/screens/accounts/account_page_choice.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "app/widgets/entrance.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/scroll_column.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;
class AccountHoldingsSection;

// The scrolling column of one account's page: the header (the back arrow
// to the net-worth page and the account's name), the account card, the
// "Balance Trend" chart once the account's series has two months or more
// (monthlyCashFlowForAccountProvider, in the base currency, without the
// filter), then the section of the account's group (transactions, holdings,
// liabilities, or the note of a bare-balance account), then 100 px of room
// for the floating button.
//
// Made for one account and one group; `setAccount` shows a changed record
// of the same account in place, keeping the lists and the chart.
//
// Children named "account_page", "back_button", "account_name",
// "account_card", "net_worth_chart" (the trend), "bare_balance_note",
// "bare_balance_text", "bare_balance_hint".
//
// Threads: main loop only.
class AccountPageBody : public Gtk::ScrolledWindow {
 public:
  static constexpr std::chrono::milliseconds kTrendDelay{200};
  static constexpr char kTrendTitle[] = "Balance Trend";
  static constexpr char kBareBalanceText[] = "This is a native balance account.";
  static constexpr char kBareBalanceHint[] =
      "Update the remaining balance directly using the edit button below rather than logging transactions.";

  AccountPageBody(const ScreenContext& context, const Account& account);
  ~AccountPageBody() override;

  const std::string& accountId() const { return accountId_; }
  account_detail::AccountGroup group() const { return group_; }
  void setAccount(const Account& account);
  // The chart, while one shows.
  NetWorthChart* trend() const { return trend_.get(); }

 private:
  // Rebuild from state
  void showTrend();
  Gtk::Widget& header();
  Gtk::Widget& groupSection(const Account& account);
  Gtk::Widget& bareBalanceNote();

  const ScreenContext& context_;
  std::string accountId_;
  std::string accountName_;
  account_detail::AccountGroup group_;
  ScopedConnection trendWatch_;
  ScopedConnection currencyWatch_;

  // Widgets
  ScrollColumn scrollColumn_;
  MaxWidthFrame frame_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label name_;
  AccountBalanceCard* card_;  // managed by its entrance in column_
  Gtk::Box trendSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<NetWorthChart> trend_;
  AccountHoldingsSection* holdings_ = nullptr;  // managed by column_, in the holdings groups
};

}  // namespace vandrelle
