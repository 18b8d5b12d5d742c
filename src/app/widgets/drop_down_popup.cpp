#include "app/widgets/drop_down_popup.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace vandrelle {
namespace {

// The combo box's list; GTK names it only through its accessible.
GtkWidget* listOf(Gtk::ComboBox& combo) {
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo.gobj());
  return accessible && GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
}

// The list's room, in root coordinates: the field's window, a little in from
// its edges.
constexpr int kWindowMargin = 8;

// GTK fits the list into the monitor only: once it is placed, a list that
// would reach past the app's window is moved and shortened to the room below
// the field or, when that is less than it needs and there is more room
// above, above it. GTK's menu scrolls what no longer fits.
void keepInsideWindow(GtkWidget* list, const GdkRectangle* placed, Gtk::ComboBox& combo) {
  auto* window = combo.get_toplevel();
  GtkWidget* popup = gtk_widget_get_toplevel(list);
  if (!window || !window->get_window() || !popup || !gtk_widget_get_window(popup)) return;
  int windowX = 0, windowY = 0, fieldX = 0, fieldY = 0;
  window->get_window()->get_origin(windowX, windowY);
  combo.translate_coordinates(*window, 0, 0, fieldX, fieldY);
  const int top = windowY + kWindowMargin, bottom = windowY + window->get_allocated_height() - kWindowMargin;
  const int fieldTop = windowY + fieldY, fieldBottom = fieldTop + combo.get_allocated_height();
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(popup), &x, &y);
  const int height = placed->height;
  if (y >= top && y + height <= bottom) return;
  const int below = bottom - fieldBottom, above = fieldTop - top;
  const bool up = height > below && above > below;
  const int shown = std::min(height, up ? above : below);
  gdk_window_move_resize(gtk_widget_get_window(popup), x, up ? fieldTop - shown : fieldBottom, placed->width, shown);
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
  if (GtkWidget* list = listOf(combo))
    g_signal_connect(list, "popped-up",
                     G_CALLBACK(+[](GtkWidget* menu, gpointer, const GdkRectangle* placed, gboolean, gboolean,
                                    gpointer field) {
                       keepInsideWindow(menu, placed, *static_cast<Gtk::ComboBox*>(field));
                     }),
                     &combo);
}

}  // namespace vandrelle
