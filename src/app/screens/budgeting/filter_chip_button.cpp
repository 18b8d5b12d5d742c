/*
 * A toggle button whose pressed state mirrors a highlight set by its owner. A press restores the
 * last highlight and reports the tap; setHighlighted changes the state with the toggled handler
 * muted.
 */
#include "app/screens/budgeting/filter_chip_button.h"

namespace vandrelle {

FilterChipButton::FilterChipButton(const std::string& label, std::function<void()> onTap)
    : onTap_(std::move(onTap)) {
  set_name("filter_chip");
  get_style_context()->add_class("filter-chip");
  set_focus_on_click(false);
  set_valign(Gtk::ALIGN_CENTER);
  setLabel(label);
  signal_toggled().connect([this] {
    if (updating_) return;
    setHighlighted(highlighted_);  // the press asks; the owner answers
    onTap_();
  });
}

void FilterChipButton::setLabel(const std::string& label) {
  set_label(label);
  get_accessible()->set_name(label);
}

void FilterChipButton::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  // The flag makes the toggled signal fired by set_active return early, so a programmatic change
  // is not taken as a tap.
  updating_ = true;
  set_active(highlighted);
  updating_ = false;
  if (highlighted) {
    get_style_context()->add_class("highlighted");
  } else {
    get_style_context()->remove_class("highlighted");
  }
}

}  // namespace vandrelle
