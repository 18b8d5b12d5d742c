/*
 * Two helpers for popup menus. The first places a menu below its anchor and makes up a press event
 * when none is under way. The second attaches a menu to its holder and refuses a button as that
 * holder.
 */
#include "app/widgets/menu_popup.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace vandrelle {

void popUpMenuBelow(Gtk::Menu& menu, Gtk::Widget& anchor) {
  GdkEvent* trigger = gtk_get_current_event();
  GdkWindow* window = anchor.get_window() ? anchor.get_window()->gobj() : nullptr;
  // With no current event, which is the case when a menu is opened from code, a button press on
  // the anchor's window is made up so GTK has a device and a window to place the menu for. If the
  // anchor has no window, no event is made.
  if (!trigger && window) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(window));
    trigger->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  }
  gtk_menu_popup_at_widget(menu.gobj(), anchor.gobj(), GDK_GRAVITY_SOUTH_EAST, GDK_GRAVITY_NORTH_EAST, trigger);
  // The copy returned by gtk_get_current_event and the made-up event are both freed here; freeing
  // the made-up one also drops the window reference taken above.
  if (trigger) gdk_event_free(trigger);
}

void attachMenuToHolder(Gtk::Menu& menu, Gtk::Widget& holder) {
  if (GTK_IS_BUTTON(holder.gobj())) throw std::logic_error("a menu attached to a button is hidden from screen readers");
  menu.attach_to_widget(holder);
}

}  // namespace vandrelle
