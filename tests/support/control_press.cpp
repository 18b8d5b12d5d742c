/*
 * Helpers that drive controls as a person would and check how they present themselves.
 * bringIntoView waits for a control to be mapped and allocated, scrolls each enclosing scrolled
 * window to it and waits for a frame. pressControl then clicks its centre, presses a key on
 * whatever has the focus, or tabs the focus onto the control before pressing. tabInto and
 * selectWithArrows send one key at a time and pump the main loop until the focus or the menu
 * selection changes, giving up when it does not. Other checks cover names for screen readers,
 * tooltips on icon buttons and menu screenshots.
 */
#include "tests/support/control_press.h"

#include <gtk/gtk.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <filesystem>

#include "app/widgets/material_icon.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Moves `scroller` the least that shows `widget` whole (or its top, when it
// is taller than the view).
void scrollToShow(Gtk::ScrolledWindow& scroller, Gtk::Widget& widget) {
  Gtk::Widget* content = scroller.get_child();
  // A scroller without a child has nothing to move.
  if (!content) return;
  int x = 0, y = 0;
  // Without a position inside the content the scroller is left as it is.
  if (!widget.translate_coordinates(*content, 0, 0, x, y)) return;
  auto adjustment = scroller.get_vadjustment();
  const double page = adjustment->get_page_size();
  const double top = adjustment->get_value();
  const int height = widget.get_allocated_height();
  double wanted = top;
  // With a page of 200 and top at 100: a widget at y 50 sets the top to 50, and one at y 350 that
  // is 40 tall ends at 390, past 300, so the top becomes 390 − 200 = 190.
  if (y < top || height > page) wanted = y;
  else if (y + height > top + page) wanted = y + height - page;
  // The value is held between the lower bound and upper − page, the furthest the view can scroll.
  adjustment->set_value(std::clamp(wanted, adjustment->get_lower(), adjustment->get_upper() - page));
}

}  // namespace

std::string Press::name() const {
  if (way == Way::pointer) return "Pointer";
  // Shift becomes a prefix and the rest is named without modifiers, so Shift with Tab gives
  // "ShiftTab".
  if (modifiers & GDK_SHIFT_MASK) return "Shift" + Press{.way = way, .keyval = keyval}.name();
  switch (keyval) {
    case GDK_KEY_Return: return "Enter";
    case GDK_KEY_space: return "Space";
    case GDK_KEY_Down: return "Down";
    case GDK_KEY_Up: return "Up";
    case GDK_KEY_Right: return "Right";
    case GDK_KEY_Left: return "Left";
    case GDK_KEY_Escape: return "Escape";
    case GDK_KEY_Tab: return "Tab";
    // Any other key is named by its keyval number.
    default: return "Key" + std::to_string(keyval);
  }
}

void bringIntoView(Gtk::Widget& widget) {
  // Waits until the widget is mapped and more than one pixel wide.
  pumpUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; });
  // Each enclosing scrolled window, from the innermost out, is scrolled toward the widget.
  for (Gtk::Widget* around = widget.get_parent(); around; around = around->get_parent())
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(around)) scrollToShow(*scroller, widget);
  // The whole window's frame: a widget scrolled out of view draws none.
  waitForNextFrame(*widget.get_toplevel());
}

bool focusIsWithin(Gtk::Window& window, Gtk::Widget& control) {
  Gtk::Widget* focus = window.get_focus();
  // Focus on any widget inside the control counts as well.
  return focus && (focus == &control || focus->is_ancestor(control));
}

bool tabInto(Gtk::Window& window, Gtk::Widget& control, int maxPresses) {
  // The loop stops as soon as the focus is inside, so no Tab is sent when it already is.
  for (int press = 0; press < maxPresses && !focusIsWithin(window, control); ++press) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    // A Tab that leaves the focus where it was ends the search at once instead of using up the
    // presses.
    if (!pumpUntil([&] { return window.get_focus() != was; })) return false;
  }
  return focusIsWithin(window, control);
}

bool pressControl(Gtk::Window& window, Gtk::Widget& control, const Press& press) {
  bringIntoView(control);
  if (press.way == Press::Way::pointer) {
    clickCentre(control);
    return true;
  }
  if (press.way == Press::Way::focused) {
    pressKeyThroughX(window, press.keyval, press.modifiers);
    return true;
  }
  // Any other way needs the window ready for keys and the focus tabbed onto the control before the
  // key goes.
  if (!focusForKeys(window) || !tabInto(window, control)) return false;
  pressKeyThroughX(window, press.keyval, press.modifiers);
  return true;
}

bool selectWithArrows(Gtk::Window& window, Gtk::Menu& menu, Gtk::Widget& item, int maxPresses) {
  for (int press = 0; press < maxPresses; ++press) {
    // The selection is compared as a GtkWidget pointer with the item's own.
    if (gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.gobj())) == item.gobj()) return true;
    GtkWidget* was = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.gobj()));
    pressKeyThroughX(window, GDK_KEY_Down);
    // Down that leaves the selection unchanged gives false.
    if (!pumpUntil([&] { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.gobj())) != was; })) return false;
  }
  return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.gobj())) == item.gobj();
}

Gtk::Menu& popupOf(Gtk::ComboBox& choice) {
  AtkObject* popup = gtk_combo_box_get_popup_accessible(choice.gobj());
  // The cast to a reference throws std::bad_cast when the pop-up's widget is not a menu.
  return dynamic_cast<Gtk::Menu&>(*Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(popup))));
}

bool isNamedForScreenReaders(Gtk::Widget& control) {
  // An entry of a pop-up menu counts only when a screen reader reaches it
  // from the application, where it starts.
  auto* window = dynamic_cast<Gtk::Window*>(control.get_toplevel());
  const bool inPopup = window && window->get_window_type() == Gtk::WINDOW_POPUP;
  const bool reached = inPopup ? isUnderApplicationAccessible(control) : isInAccessibleTree(control);
  // It must also carry a non-empty accessible name.
  return reached && !control.get_accessible()->get_name().empty();
}

namespace {

// Labels with text count, except MaterialIcon labels; entries count; containers count when any
// visible child shows words, searched down through them.
bool showsWords(Gtk::Widget& widget) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
    return !dynamic_cast<MaterialIcon*>(label) && !label->get_text().empty();
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) return true;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (child->get_visible() && showsWords(*child)) return true;
  return false;
}

}  // namespace

bool iconNamesItsTooltip(Gtk::Widget& control) {
  // Switches, drop-downs and menu entries have their own words or roles.
  if (!dynamic_cast<Gtk::Button*>(&control) || showsWords(control)) return true;
  const std::string tooltip = control.get_tooltip_text();
  // A button with no tooltip fails; otherwise its accessible name must begin with the tooltip
  // text.
  return !tooltip.empty() && control.get_accessible()->get_name().raw().starts_with(tooltip);
}

void saveMenuShot(Gtk::Widget& widget, const std::string& file) {
  // The "menus" directory under the artifacts directory is created first.
  std::filesystem::create_directories(artifactsDirectory() / "menus");
  // Waits for a frame so the shot shows the widget as drawn.
  waitForNextFrame(widget);
  saveScreenshot(widget, "menus/" + file);
}

}  // namespace vandrelle::testkit
