#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/account.h"
#include "app/models/asset_class.h"
#include "app/models/investment_holding.h"
#include "app/screen_context.h"
#include "app/screens/holdings/holding_class_facts.h"
#include "app/screens/holdings/holding_form_texts.h"
#include "app/screens/holdings/holding_save_plan.h"
#include "app/screens/holdings/reserved_place.h"
#include "app/widgets/date_row_button.h"
#include "app/screens/holdings/symbol_price_lookup.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/primary_button.h"
#include "app/widgets/segmented_choice.h"
#include "platform/async/liveness.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the holding and liability sheet: the class menu, then the
// fields of the chosen class (holding_form_texts.h), the date row, the rate
// with its "Annual" / "Monthly" toggle, and the save button.
//
// The classes offered are read once, when the sheet opens; the fields are
// made anew when the class changes, the texts typed so far kept. A change
// to a class without a market price clears the symbol, and cash sets the
// value to "1.0". Typing a ticker looks its price up (SymbolPriceLookup),
// which fills the price with 2 decimals. Editing a holding without a stored
// date reads its snapshots once and starts it at its oldest month.
//
// Save (or Enter in any field) writes through the ledger engine
// (holding_save_plan.h), one press at a time: while it runs the button shows
// a spinner and "Saving...". Afterwards invalidateAll runs and the sheet
// closes. An appreciating class without a date says "Please select an
// acquisition date" (4 s) and writes nothing; a failed write says "Error
// saving holding: " and the error, and the sheet stays open as typed.
// Closing the sheet stops the look-up, so nothing answers into it later.
//
// Children named "holding_sheet", "asset_class", "symbol", "symbol_spinner",
// "name", "units", "value", "currency", "date_row", "date_row_text",
// "rate", "rate_support", "rate_period" ("rate_period_0", "rate_period_1"),
// "save_button".
//
// Threads: main loop only.
class HoldingSheetPanel : public Gtk::Box {
 public:
  struct Setup {
    Account account;
    std::optional<InvestmentHolding> edited;
    std::vector<AssetClass> visibleClasses;
  };

  HoldingSheetPanel(const ScreenContext& context, Setup setup);
  ~HoldingSheetPanel() override;

  // The route this panel's sheet was pushed as, which a save closes.
  void setRoute(ModalHost::RouteId route) { route_ = route; }
  // The sheet left the screen: nothing may change it any more.
  void closed();

  void submit();
  // From the sheet's top edge down to the window's bottom: how far a message
  // must be lifted to cover none of the sheet.
  int heightBelowSheetTop();
  const std::string& selectedClassId() const { return values_.classId; }
  const std::optional<LocalDateTime>& acquisitionDate() const { return values_.acquisitionDate; }
  bool lookingUp() const { return lookup_.lookingUp(); }
  unsigned lookupAnswers() const { return lookup_.answersReceived(); }
  bool saving() const { return saving_; }
  std::string title() const { return texts().title; }

 private:
  // Signal handlers
  void onClassChosen(std::size_t position);
  void onSymbolChanged(const std::string& text);
  void onDateRowPressed();
  void onPeriodSelected(std::size_t position);
  void onPriceFound(double price);
  void onInferredStart(const std::vector<DriftHoldingSnapshot>& snapshots);

  // Rebuild from state
  holding_sheet::HoldingClassFacts facts() const;
  holding_sheet::HoldingFormTexts texts() const;
  void buildFields();
  void addSymbolRow(Gtk::Box& fields);
  void addAmountRow(Gtk::Box& fields);
  void showDate();
  void showLookingUp(bool lookingUp);
  void showSaving();
  LabeledTextField& addTextField(Gtk::Box& parent, const std::string& name, const std::string& label,
                                 std::string& text, bool numeric);
  Gtk::Widget& currencyMenu();
  Gtk::Widget& dateRow();
  Gtk::Widget& rateRow();

  // Save
  std::vector<std::function<Task<void>()>> writeSteps(const holding_sheet::HoldingSave& save) const;
  void saveFailed(std::exception_ptr error);
  void refuseUnreadableNumbers();
  bool shown() const { return !closed_; }

  const ScreenContext& context_;
  Account account_;
  std::optional<InvestmentHolding> edited_;
  std::vector<AssetClass> visible_;
  std::vector<AssetClass> offered_;
  bool liabilityAccount_;
  holding_sheet::HoldingFormValues values_;
  std::optional<LocalDateTime> oldDate_;  // the edited holding's start before this save
  std::string newId_;
  bool saving_ = false;
  bool closed_ = false;
  std::optional<ModalHost::RouteId> route_;
  SymbolPriceLookup lookup_;

  // Widgets
  LabeledDropDown classMenu_;
  std::unique_ptr<Gtk::Box> fields_;  // made anew for each class
  ReservedPlace* spinnerPlace_ = nullptr;  // managed by fields_
  Gtk::Spinner* symbolSpinner_ = nullptr;  // managed by fields_
  LabeledTextField* value_ = nullptr;      // managed by fields_
  LabeledTextField* rate_ = nullptr;       // managed by fields_
  DateRowButton* dateButton_ = nullptr;    // managed by fields_
  PrimaryButton save_;

  Liveness liveness_;
};

// Opens the sheet for adding a holding (or a liability, in a line of
// credit) to `account`, or for editing `existingHolding`, and returns at
// once.
void showAddHoldingSheet(const ScreenContext& context, const Account& account,
                         const std::optional<InvestmentHolding>& existingHolding = std::nullopt);

}  // namespace vandrelle
