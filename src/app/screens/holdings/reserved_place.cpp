#include "app/screens/holdings/reserved_place.h"

namespace vandrelle {

ReservedPlace::ReservedPlace(Gtk::Widget& child) {
  set_has_window(false);
  add(child);
  setChildShown(false);
}

// The bin sizes itself by its visible child, mapped or not, so the child's
// visibility to its container stays on and only its mapping changes.
void ReservedPlace::setChildShown(bool shown) {
  if (Gtk::Widget* child = get_child()) child->set_child_visible(shown);
}

}  // namespace vandrelle
