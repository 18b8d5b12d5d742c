/*
 * Implements the currency field button: the constructor packs the label and arrow, showSelected
 * writes selectedCode_ into the label and the accessible name, and a click opens the picker sheet.
 * setCode and a pick both go through showSelected, but only a pick calls onChanged_.
 */
#include "app/widgets/currency_selector.h"

#include "app/models/currency.h"
#include "app/widgets/currency_picker.h"

namespace vandrelle {

CurrencySelector::CurrencySelector(const ScreenContext& context, std::string code,
                                   std::function<void(const std::string&)> onChanged)
    : context_(context),
      selectedCode_(std::move(code)),
      onChanged_(std::move(onChanged)),
      row_(Gtk::ORIENTATION_HORIZONTAL, 8),
      arrow_(kDropDownIcon, 24) {
  set_name("currency_field");
  get_style_context()->add_class("currency-field");
  set_size_request(-1, kHeight);
  text_.set_name("currency_field_text");
  text_.get_style_context()->add_class("currency-field-text");
  text_.set_xalign(0);
  arrow_.get_style_context()->add_class("currency-field-arrow");
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_end(arrow_, Gtk::PACK_SHRINK);
  add(row_);
  showSelected();
  signal_clicked().connect(sigc::mem_fun(*this, &CurrencySelector::onTapped));
}

void CurrencySelector::setCode(const std::string& code) {
  // An unchanged code returns early, so owners can call this on every rebuild without relabelling.
  if (code == selectedCode_) return;
  selectedCode_ = code;
  showSelected();
}

void CurrencySelector::showSelected() {
  const Currency& shown = Currency::getByCode(selectedCode_);
  text_.set_text(shown.flag() + " " + shown.code());
  get_accessible()->set_name(shown.code());
  get_accessible()->set_description("Currency");
}

void CurrencySelector::onTapped() {
  showCurrencyPicker(context_, selectedCode_).then(liveness_.guard([this](const std::optional<std::string>& picked) {
    // An empty answer means the sheet closed without a pick; the field and its owner stay
    // unchanged.
    if (!picked) return;
    selectedCode_ = *picked;
    showSelected();
    // onChanged_ may be empty; selectedCode_ is updated first, so the callback sees the new code
    // through selectedCode().
    if (onChanged_) onChanged_(*picked);
  }));
}

}  // namespace vandrelle
