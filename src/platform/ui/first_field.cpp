#include "platform/ui/first_field.h"

#include <gtkmm/combobox.h>
#include <gtkmm/container.h>
#include <gtkmm/entry.h>

#include <functional>

namespace vandrelle {
namespace {

bool typable(Gtk::Entry& entry) {
  return entry.get_mapped() && entry.is_sensitive() && entry.get_can_focus() && entry.get_editable();
}

// A drop-down whose text is picked, not typed: its inner button takes the
// focus. One with a text field of its own is left to that field.
bool pickable(Gtk::ComboBox& menu) { return !menu.get_has_entry() && menu.get_mapped() && menu.is_sensitive(); }

}  // namespace

Gtk::Widget* firstFieldOf(Gtk::Widget& root) {
  Gtk::Widget* first = nullptr;
  int firstX = 0, firstY = 0;
  auto consider = [&](Gtk::Widget& field) {
    int x = 0, y = 0;
    if (field.translate_coordinates(root, 0, 0, x, y) && (!first || y < firstY || (y == firstY && x < firstX))) {
      first = &field;
      firstX = x;
      firstY = y;
    }
  };
  std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
    if (!widget.get_mapped()) return;
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget); entry && typable(*entry)) return consider(*entry);
    if (auto* menu = dynamic_cast<Gtk::ComboBox*>(&widget); menu && pickable(*menu)) return consider(*menu);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      for (Gtk::Widget* child : container->get_children()) visit(*child);
  };
  visit(root);
  return first;
}

bool focusFirstField(Gtk::Widget& root) {
  Gtk::Widget* field = firstFieldOf(root);
  if (!field) return false;
  field->grab_focus();
  return true;
}

}  // namespace vandrelle
