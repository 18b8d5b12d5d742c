/*
 * Places a MaterialIcon member inside a flat button. The same text serves as both the button's
 * tooltip and its accessible name.
 */
#include "app/widgets/icon_button.h"

namespace vandrelle {

IconButton::IconButton(std::uint32_t codePoint, int glyphSize, const std::string& name,
                       const std::string& accessibleName)
    : icon_(codePoint, glyphSize) {
  set_name(name);
  get_style_context()->add_class("icon-button");
  set_relief(Gtk::RELIEF_NONE);
  set_tooltip_text(accessibleName);
  get_accessible()->set_name(accessibleName);
  add(icon_);
  icon_.show();
}

}  // namespace vandrelle
