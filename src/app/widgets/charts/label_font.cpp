/*
 * Sets a label's font as Pango attributes; set_attributes replaces the whole list, so calls never
 * stack.
 */
#include "app/widgets/charts/label_font.h"

#include <pangomm/attrlist.h>

namespace vandrelle {

void setLabelFont(Gtk::Label& label, int pixels, Pango::Weight weight, int letterSpacing) {
  Pango::AttrList attributes;
  // Pango sizes are in Pango units: 12 pixels becomes 12 × PANGO_SCALE.
  auto size = Pango::Attribute::create_attr_size_absolute(pixels * PANGO_SCALE);
  auto thickness = Pango::Attribute::create_attr_weight(weight);
  attributes.insert(size);
  attributes.insert(thickness);
  if (letterSpacing != 0) {
    auto spacing = Pango::Attribute::create_attr_letter_spacing(letterSpacing * PANGO_SCALE);
    attributes.insert(spacing);
  }
  label.set_attributes(attributes);
}

}  // namespace vandrelle
