#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/investment_holding.h"
#include "app/widgets/labeled_drop_down.h"
#include "platform/async/liveness.h"
#include "platform/state/provider_container.h"

namespace vandrelle {

// The debt a repayment is tied to: follows the holdings provider while it
// lives. Loading shows a spinner, an error nothing; without a debt the note
// "No debts found to link.", otherwise a drop-down "Select Debt" of the
// debts' names (across all accounts). Picking one hands its id to
// `onChosen`. A chosen debt that has gone from the list is reset to none
// (`onChosen` with none) after the frame that shows the list is drawn.
//
// Children named "debt_selector", "debt_spinner", "debt_note", "debt_choice".
//
// Threads: main loop only.
class DebtSelector : public Gtk::Box {
 public:
  using OnChosen = std::function<void(const std::optional<std::string>&)>;

  DebtSelector(ProviderContainer& container, std::optional<std::string> chosen, OnChosen onChosen);
  ~DebtSelector() override;

  // The owner's choice, shown again on every change of the owner's state.
  void setChosen(const std::optional<std::string>& chosen);
  std::vector<std::string> debtIds() const;

 private:
  void rebuild();
  void resetGoneChoiceAfterFrame();

  ProviderContainer& container_;
  std::optional<std::string> chosen_;
  OnChosen onChosen_;
  std::vector<InvestmentHolding> debts_;
  sigc::connection watch_;

  // Widgets
  Gtk::Spinner spinner_;
  Gtk::Label note_;
  LabeledDropDown choice_;

  Liveness liveness_;
};

}  // namespace vandrelle
