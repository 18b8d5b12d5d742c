#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screens/accounts/account_list_section.h"
#include "app/screens/accounts/holding_row.h"
#include "app/widgets/entrance.h"
#include "platform/async/liveness.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The holdings (or, in a line of credit, the liabilities) of one account on
// its page: the caption "Holdings" / "Liabilities", then one HoldingRow per
// holding of the account in the provider's order (investmentHoldingsProvider,
// followed while the section lives), or "No holdings yet. Tap + to add.". A
// spinner while the list loads, the error's text when it fails.
//
// Rows are kept by holding id: a new list replaces only the rows whose
// holding changed, so removing one row leaves the others as they are. A new
// row fades in over 250 ms.
//
// Deleting (the row's button or a swipe) asks "Delete Holding" first; only a
// confirmation deletes, then invalidateAll runs. A swipe not confirmed, or
// a delete that fails (logged), puts the row back.
//
// Children named "holdings_section", "section_caption", "section_spinner",
// "section_error", "holdings_empty", one "holding_row" per holding.
//
// Threads: main loop only.
class AccountHoldingsSection : public AccountListSection {
 public:
  static constexpr char kEmptyText[] = "No holdings yet. Tap + to add.";
  static constexpr char kDeleteTitle[] = "Delete Holding";

  AccountHoldingsSection(const ScreenContext& context, const Account& account);
  ~AccountHoldingsSection() override;

  void setAccount(const Account& account) { account_ = account; }
  // The row of a holding shown now, or null.
  HoldingRow* rowOf(const std::string& holdingId) const;

 private:
  struct Row {
    std::unique_ptr<Entrance> entrance;
    HoldingRow* row;  // managed by entrance
  };

  // Signal handlers
  void confirmDelete(const InvestmentHolding& holding, bool swiped);

  // Rebuild from state
  void show(const AsyncValue<std::vector<InvestmentHolding>>& holdings);
  void showRows(const std::vector<InvestmentHolding>& holdings);
  void restore(const std::string& holdingId);

  const ScreenContext& context_;
  Account account_;
  std::map<std::string, Row> rows_;
  ScopedConnection holdingsWatch_;

  // Widgets
  Gtk::Label empty_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 12};

  Liveness liveness_;
};

}  // namespace vandrelle
