/*
 * A label that shows one icon-font glyph at a chosen pixel size, its text made by glyph from a
 * stored code point.
 */
#include "app/widgets/material_icon.h"

#include <glibmm/ustring.h>

#include "app/widgets/icon_font_glyphs.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

MaterialIcon::MaterialIcon(std::uint32_t codePoint, int size) : Gtk::Label(glyph(codePoint)) {
  get_style_context()->add_class("material-icon");
  addWidgetCss(*this, "font-size: " + std::to_string(size) + "px;");
}

std::string MaterialIcon::glyph(std::uint32_t codePoint) {
  // Maps the stored code point through packagedIconCodePoint, then encodes that single character
  // as UTF-8.
  return Glib::ustring(1, gunichar(packagedIconCodePoint(codePoint))).raw();
}

}  // namespace vandrelle
