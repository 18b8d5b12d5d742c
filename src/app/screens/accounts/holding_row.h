#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>

#include "app/models/investment_holding.h"
#include "app/screens/accounts/holding_row_texts.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/swipe_to_delete.h"

namespace vandrelle {

// One holding or liability on the account page, on a glass card: a 40 × 40
// box with the label's first letter, the label (the symbol of a traded
// holding, else the name), the name under a symbol, the class name; at the
// right the value in the holding's own currency and "10.00 @ 187.40"; then a
// history button and a delete button (holding_row_texts.h).
//
// A tap on the row opens the holding, the history button its value history;
// the delete button and a swipe from the end edge ask to delete it. A swipe
// that is not confirmed is put back with `restore`.
//
// Children named "holding_row", "holding_open", "holding_initial",
// "holding_label", "holding_name", "holding_class", "holding_value",
// "holding_quantity", "holding_history", "holding_delete".
//
// Threads: main loop only.
class HoldingRow : public SwipeToDelete {
 public:
  struct Actions {
    std::function<void(const InvestmentHolding&)> open;
    std::function<void(const InvestmentHolding&)> history;
    // `swiped` is true when the row was swiped away, which the owner puts
    // back when the delete does not happen.
    std::function<void(const InvestmentHolding&, HoldingRow& row, bool swiped)> remove;
  };

  HoldingRow(const InvestmentHolding& holding, Actions actions);

  const InvestmentHolding& holding() const { return holding_; }
  // Takes a newer record of the same holding when it reads the same, so the
  // row stays as it is; false (nothing changed) when it reads otherwise.
  bool takeIfSameLook(const InvestmentHolding& holding);

 private:
  HoldingRow(GlassCard& card, const InvestmentHolding& holding, Actions actions);
  Gtk::Widget& face(const account_detail::HoldingRowTexts& texts);
  Gtk::Button& iconButton(std::uint32_t icon, const char* name, const char* accessibleName, const char* styleClass,
                          std::function<void()> onTap);

  InvestmentHolding holding_;
  account_detail::HoldingRowTexts texts_;
  Actions actions_;
};

}  // namespace vandrelle
