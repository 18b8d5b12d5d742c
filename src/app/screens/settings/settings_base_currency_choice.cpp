/*
 * Fills the drop-down from kCodes, adding the stored code when it is not among them, and keeps the
 * selection on baseCurrencyProvider. showCurrent rebuilds the entries only when the offered list
 * changes and selects the current code while showing_ is raised. onChosen therefore ignores those
 * programmatic changes and writes to the provider only for a user's choice.
 */
#include "app/screens/settings/settings_base_currency_choice.h"

#include <gtkmm/cellrenderertext.h>

#include <algorithm>

#include "app/providers/exchange_rate_provider.h"
#include "app/widgets/drop_down_focus_name.h"
#include "app/widgets/drop_down_popup.h"

namespace vandrelle {

const std::vector<std::string> BaseCurrencyChoice::kCodes = {"EUR", "USD", "GBP", "CHF", "JPY", "CAD", "AUD", "SEK",
                                                             "NOK", "DKK", "PLN", "CZK", "INR", "BRL", "CNY"};

BaseCurrencyChoice::BaseCurrencyChoice(ProviderContainer& container) : container_(container) {
  set_name("base_currency_choice");
  get_style_context()->add_class("currency-choice");
  get_accessible()->set_name("Base Currency");
  nameFocusedPartOf(*this, "Base Currency");
  openListBelowField(*this);
  // The first cell is made semi-bold only if it really is a text renderer.
  if (auto* text = dynamic_cast<Gtk::CellRendererText*>(get_first_cell())) text->property_weight() = 600;
  signal_changed().connect(sigc::mem_fun(*this, &BaseCurrencyChoice::onChosen));
  watch_ = container_.watch(baseCurrencyProvider, [this] { showCurrent(); });
  showCurrent();
}

void BaseCurrencyChoice::onChosen() {
  // An index below zero means no row is active, as while the entries are being replaced, so
  // nothing is written.
  if (showing_ || get_active_row_number() < 0) return;
  baseCurrencyProvider.notifierIn(container_).set(get_active_text());
}

void BaseCurrencyChoice::showCurrent() {
  const std::string current = container_.read(baseCurrencyProvider);
  std::vector<std::string> offered = kCodes;
  // For example, a stored "HUF" yields sixteen entries, with HUF last.
  if (std::find(offered.begin(), offered.end(), current) == offered.end()) offered.push_back(current);
  showing_ = true;
  // Comparing first avoids clearing and re-appending entries on each provider change when the list
  // is the same.
  if (offered != offered_) {
    remove_all();
    for (const auto& code : offered) append(code);
    offered_ = std::move(offered);
  }
  // The find always succeeds, because the current code was appended above if it was missing.
  set_active(static_cast<int>(std::find(offered_.begin(), offered_.end(), current) - offered_.begin()));
  get_accessible()->set_description(current);
  showing_ = false;
}

}  // namespace vandrelle
