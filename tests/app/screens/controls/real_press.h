#pragma once

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm/combobox.h>
#include <gtkmm/menu.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vandrelle::testkit {

// How a person presses a control through the X server: the pointer at its
// place on screen; the keyboard, Tab until the control has the focus, then a
// key; or a key sent where the focus (or an open menu's selection) already is.
enum class PressBy { pointer, keyboard, focused };

const char* pressByName(PressBy by);

// One press: the way, the key pressed once the focus is on the control and
// the modifiers held with it.
struct Press {
  PressBy way = PressBy::pointer;
  guint keyval = GDK_KEY_space;
  GdkModifierType modifiers = GdkModifierType(0);

  static Press pointer() { return {}; }
  static Press key(guint keyval) { return {.way = PressBy::keyboard, .keyval = keyval}; }
  static Press here(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    return {.way = PressBy::focused, .keyval = keyval, .modifiers = modifiers};
  }
  // "Pointer", "Enter", "Space", "Down"...: a part of a test's name.
  std::string name() const;
};

// Scrolls every scrolled window that holds `widget` so that the widget lies
// in its visible part, and waits for the frames that draw it there.
void scrollIntoView(Gtk::Widget& widget);

// Whether the keyboard focus of `window` is on `control` or inside it (a
// drop-down's button, an entry inside a field).
bool focusIsWithin(Gtk::Window& window, Gtk::Widget& control);

// Presses Tab through the X server, at most `maxPresses` times, until the
// focus is on or inside `control`; false when it never gets there.
bool tabInto(Gtk::Window& window, Gtk::Widget& control, int maxPresses = 160);

// Presses `control` through the X server the way `press` says: by pointer,
// a click at its centre once it is scrolled into view; by keyboard, Tab
// from wherever the focus is until `control` has it, then the key, failing
// when Tab never reaches it or leaves it outside the window; focused, the
// key alone. Wait for the effect afterwards.
::testing::AssertionResult pressThroughX(Gtk::Window& window, Gtk::Widget& control, const Press& press);

// Presses Down through the X server until `item` is the selected entry of
// the open `menu`; false when it never is.
bool selectWithArrows(Gtk::Window& window, Gtk::Menu& menu, Gtk::Widget& item, int maxPresses = 30);

// Whether a screen reader finds `control` below its window (an entry of a
// pop-up menu: below the application) and hears a name for it.
bool isNamedForScreenReaders(Gtk::Widget& control);

// For a button that shows no words (an icon alone): whether it has a tooltip
// and its accessible name starts with the tooltip's words. True for every
// other control.
bool iconNamesItsTooltip(Gtk::Widget& control);

// The pop-up menu of a drop-down (its entries are the menu's items).
Gtk::Menu& popupMenuOf(Gtk::ComboBox& comboBox);

// Keeps what the X server shows of `window` and of the pop-up `popup` over
// it, as one picture, in test-artifacts/menus/`fileName`.
std::filesystem::path grabPopupShot(Gtk::Window& window, Gtk::Widget& popup, const std::string& fileName);

// For each theme: applies it, runs `open` (a real click on the opener) until
// `popup` is on screen (unless it is open already), keeps the picture
// "<stem>_<theme>.png" under menus/ and closes it with Escape. The light
// theme is on again afterwards.
void shootPopupInBothThemes(Gtk::Window& window, Gtk::Widget& popup, const std::function<void()>& open,
                            const std::string& stem);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Picks `item` of the open menu or popover it belongs to through the X
// server: a click on it, or by keyboard Down (in a menu) or Tab (in a
// popover) until it is chosen, then Return.
::testing::AssertionResult pickMenuItem(Gtk::Window& window, Gtk::Widget& item, PressBy by);

}  // namespace vandrelle::testkit

namespace vandrelle {
class LabeledDropDown;
}

namespace vandrelle::testkit {

// After a press that should open `field`'s pop-up: waits for it, checks
// that its entries are in the accessibility tree, picks `entry` the way the
// drop-down was pressed and waits until the field shows it. With `shot`, the
// pop-up is kept in both themes as menus/<shot>_<theme>.png.
bool dropDownPicks(Gtk::Window& window, LabeledDropDown& field, const std::string& entry, PressBy by,
                   const std::string& shot = "");

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// From the focus as it is (on the first of `order`), presses Tab through the
// X server and checks that the focus visits the widgets named `order` under
// `root` one after the other, wraps back to the first, and that Shift+Tab
// then walks back to the last: reading order, kept inside the route.
::testing::AssertionResult tabWalksInOrder(Gtk::Window& window, Gtk::Widget& root,
                                           const std::vector<std::string>& order);
// The same for a page, whose Tab goes on past its last control: the focus
// visits `order` one after the other, then Shift+Tab walks back to the first.
::testing::AssertionResult tabWalksPageInOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& order);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// The panel a person sees of the route on top of the modal host `host`:
// the content its frame holds (its margins lie outside it).
Gtk::Widget& topPanelOf(Gtk::Widget& host);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Whether `widgets` stand on screen in reading order: each one below the one
// before, or on its row (their middles within each other's height) to its
// right.
::testing::AssertionResult standInReadingOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& widgets);

}  // namespace vandrelle::testkit
