/*
 * Builds the date row button: a left-aligned label filling the row and a calendar icon packed at
 * its end, with setText updating the label and the button's accessible name together.
 */
#include "app/widgets/date_row_button.h"
#include "app/widgets/material_icon.h"

#include <cstdint>

namespace vandrelle {
namespace {

constexpr int kDateIconSize = 22;

}  // namespace

DateRowButton::DateRowButton(const std::string& name) : icon_(MaterialIcon::kCalendar, kDateIconSize) {
  set_name(name);
  get_style_context()->add_class("date-row");
  text_.set_name(name + "_text");
  text_.set_xalign(0);
  icon_.get_style_context()->add_class("date-row-icon");
  face_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  face_.pack_end(icon_, Gtk::PACK_SHRINK);
  add(face_);
}

void DateRowButton::setText(const std::string& text) { setText(text, text); }

void DateRowButton::setText(const std::string& text, const std::string& accessibleName) {
  // Both are set on every call, so a new text never leaves a stale accessible name.
  text_.set_text(text);
  get_accessible()->set_name(accessibleName);
}

}  // namespace vandrelle
