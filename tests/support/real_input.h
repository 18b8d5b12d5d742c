#pragma once

#include <atk/atk.h>
#include <gdk/gdk.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>
#include <string_view>

namespace vandrelle::testkit {

// Input as a person's keyboard and mouse give it, through the X server's
// XTest extension: the server routes each event (input windows, grabs,
// keyboard focus) exactly as it routes a person's. The events arrive
// asynchronously; wait for their effect with pumpUntil, or call settleInput
// before checking that something did not happen. Clicks and moves are in
// tests/support/screen_test.h.

// Gives `window` the X server's keyboard focus, as a window manager does when
// a person clicks its title, and waits until GTK has taken it in.
bool focusForKeys(Gtk::Window& window);

// Presses and releases the key of `keyval` while holding `modifiers`
// (GDK_SHIFT_MASK, GDK_CONTROL_MASK, GDK_MOD1_MASK), in the window that has
// the X keyboard focus; `window` gets it first when it lacks it.
void pressKeyThroughX(Gtk::Window& window, guint keyval, GdkModifierType modifiers = GdkModifierType(0));
// Types printable ASCII text key by key, holding Shift where the character
// needs it.
void typeThroughX(Gtk::Window& window, std::string_view text);

// A primary-button drag from (fromX, fromY) to (toX, toY) of `widget`'s area
// in `steps` pointer moves.
void dragWithPointer(Gtk::Widget& widget, int fromX, int fromY, int toX, int toY, int steps = 8);
// Wheel steps with the pointer at (x, y) of `widget`'s area: positive steps
// scroll down, negative up.
void scrollWithWheel(Gtk::Widget& widget, int x, int y, int steps);
// A primary-button click at the centre of `widget`.
void clickCentre(Gtk::Widget& widget);

// Waits until the X server has handled every event sent so far and GTK has
// run what they caused.
bool settleInput(Gtk::Widget& widget);

// Presses Tab through the X server, at most `maxPresses` times, until
// `target` has the keyboard focus; false when it never gets it.
bool tabUntilFocused(Gtk::Window& window, Gtk::Widget& target, int maxPresses);
// Whether the whole of `widget` lies within its window's area as drawn in
// the next frame (what scrolling moved counts where it was moved to).
bool liesWithinWindow(Gtk::Widget& widget);

// The widget that has the keyboard focus in `window`, or null.
Gtk::Widget* focusedWidget(Gtk::Window& window);

// Whether `widget`'s accessible object is reached from its window's
// accessible object by walking children, as a screen reader walks the tree.
bool isInAccessibleTree(Gtk::Widget& widget);
// Whether `widget`'s accessible object is reached from the application's
// accessible object (the root a screen reader starts from) by walking
// children: a widget in a pop-up window counts only when the application
// lists that window or the widget that opened it lists it.
bool isUnderApplicationAccessible(Gtk::Widget& widget);

}  // namespace vandrelle::testkit
