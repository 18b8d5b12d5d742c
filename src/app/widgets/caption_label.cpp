/*
 * Makes a left-aligned label whose text is upper-cased as Unicode text and styled by the given
 * class.
 */
#include "app/widgets/caption_label.h"

#include <glibmm/ustring.h>

namespace vandrelle {

CaptionLabel::CaptionLabel(const std::string& text, const char* styleClass)
    : Gtk::Label(Glib::ustring(text).uppercase()) {
  get_style_context()->add_class(styleClass);
  set_xalign(0);
}

}  // namespace vandrelle
