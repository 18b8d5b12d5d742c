#include "app/widgets/drop_down_popup.h"

#include <gtk/gtk.h>

namespace vandrelle {
namespace {

// The combo box's list; GTK names it only through its accessible.
GtkWidget* listOf(Gtk::ComboBox& combo) {
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo.gobj());
  return accessible && GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
}

}  // namespace

void openListBelowField(Gtk::ComboBox& combo) {
  // With a wrap width GTK drops the list below the field, one entry a row.
  combo.set_wrap_width(1);
  // GTK hangs the list from the field's text, inside its padding: move it
  // down to the field's lower edge.
  combo.signal_size_allocate().connect([&combo](Gtk::Allocation& allocation) {
    GtkWidget* list = listOf(combo);
    const Gtk::Widget* text = combo.get_child();
    if (!list || !text) return;
    const Gtk::Allocation inner = text->get_allocation();
    const int below = allocation.get_y() + allocation.get_height() - (inner.get_y() + inner.get_height());
    gtk_widget_set_size_request(list, allocation.get_width(), -1);
    g_object_set(list, "rect-anchor-dy", below, nullptr);
  });
}

}  // namespace vandrelle
