#pragma once

#include <gtkmm/comboboxtext.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The drop-down of the settings page's "Base Currency" row: the fifteen codes
// of kCodes in semi-bold, showing `baseCurrencyProvider` and following it;
// choosing a code calls BaseCurrencyNotifier::set with it. A stored code
// outside the fifteen (a restore or a sync can bring one) is shown as a
// sixteenth entry after them, so the row never shows a blank.
//
// Named "base_currency_choice"; accessible name "Base Currency", the shown
// code its accessible description.
// Threads: main loop only; the container outlives the widget.
class BaseCurrencyChoice : public Gtk::ComboBoxText {
 public:
  static const std::vector<std::string> kCodes;

  explicit BaseCurrencyChoice(ProviderContainer& container);

  // The codes offered now, in order.
  std::vector<std::string> offeredCodes() const { return offered_; }

 private:
  // Signal handlers
  void onChosen();

  // Rebuild from state
  void showCurrent();

  ProviderContainer& container_;
  std::vector<std::string> offered_;
  bool showing_ = false;  // set while showCurrent changes the selection
  ScopedConnection watch_;
};

}  // namespace vandrelle
