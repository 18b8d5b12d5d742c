#pragma once

#include <gdk/gdk.h>
#include <gtkmm/combobox.h>
#include <gtkmm/menu.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <ostream>
#include <string>

namespace vandrelle::testkit {

// How a row of a screen's control table presses its control, through the X
// server as a person does: the pointer at the control's place on screen, or
// the keyboard (Tab until the focus is on the control, then one key).
struct Press {
  // keyboard: Tab to the control first; focused: the key goes where the
  // focus (or an open menu's selection) already is.
  enum class Way { pointer, keyboard, focused };
  Way way = Way::pointer;
  guint keyval = 0;  // the key pressed once the focus is on the control
  GdkModifierType modifiers = GdkModifierType(0);  // held with the key

  static Press pointer() { return {}; }
  static Press key(guint keyval) { return {.way = Way::keyboard, .keyval = keyval}; }
  static Press here(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    return {.way = Way::focused, .keyval = keyval, .modifiers = modifiers};
  }
  // "Pointer", "Enter", "Space", "Down"...: a part of a test's name.
  std::string name() const;
};

// Scrolls every scrolled window around `widget` so that the widget lies in
// view, and waits for the frame that draws it there.
void bringIntoView(Gtk::Widget& widget);

// Whether the keyboard focus of `window` is on `control` or inside it (a
// drop-down's button, an entry inside a field).
bool focusIsWithin(Gtk::Window& window, Gtk::Widget& control);

// Presses Tab through the X server, at most `maxPresses` times, until the
// focus is on or inside `control`; false when it never gets there.
bool tabInto(Gtk::Window& window, Gtk::Widget& control, int maxPresses = 80);

// Presses `control` the way `press` says; false when the keyboard never
// reached it. Wait for the effect afterwards.
bool pressControl(Gtk::Window& window, Gtk::Widget& control, const Press& press);

// Presses Down through the X server until `item` is the selected entry of
// the open `menu`; false when it never is.
bool selectWithArrows(Gtk::Window& window, Gtk::Menu& menu, Gtk::Widget& item, int maxPresses = 12);

// The pop-up menu of a drop-down.
Gtk::Menu& popupOf(Gtk::ComboBox& choice);

// Whether a screen reader finds `control` below its window and hears a name
// for it (its words, or its tooltip for an icon).
bool isNamedForScreenReaders(Gtk::Widget& control);

// For a button that shows no words (an icon alone): whether it has a tooltip
// and its accessible name starts with the tooltip's words. True for every
// other control.
bool iconNamesItsTooltip(Gtk::Widget& control);

// Keeps `widget` (a pop-up menu or popover, drawn as its window draws it) in
// test-artifacts/menus/ as `file`.
void saveMenuShot(Gtk::Widget& widget, const std::string& file);

}  // namespace vandrelle::testkit
