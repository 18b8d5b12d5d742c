#include "platform/ui/first_field.h"

#include <gtkmm/container.h>

#include <functional>

namespace vandrelle {
namespace {

bool typable(Gtk::Entry& entry) {
  return entry.get_mapped() && entry.is_sensitive() && entry.get_can_focus() && entry.get_editable();
}

}  // namespace

Gtk::Entry* firstFieldOf(Gtk::Widget& root) {
  Gtk::Entry* first = nullptr;
  int firstX = 0, firstY = 0;
  std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
    if (!widget.get_mapped()) return;
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget); entry && typable(*entry)) {
      int x = 0, y = 0;
      if (entry->translate_coordinates(root, 0, 0, x, y) && (!first || y < firstY || (y == firstY && x < firstX))) {
        first = entry;
        firstX = x;
        firstY = y;
      }
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      for (Gtk::Widget* child : container->get_children()) visit(*child);
  };
  visit(root);
  return first;
}

bool focusFirstField(Gtk::Widget& root) {
  Gtk::Entry* field = firstFieldOf(root);
  if (!field) return false;
  field->grab_focus();
  return true;
}

}  // namespace vandrelle
