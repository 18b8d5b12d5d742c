/*
 * Sends keyboard, pointer and wheel input to the X server through XTest, and checks focus,
 * on-screen placement and the accessible tree. Before keys are sent, ensureKeysReach accepts a
 * current GTK grab, or moves the X input focus to the window and pumps until GTK reports it. Each
 * key symbol becomes a key code through the server's keymap, with Shift, Control or Alt held
 * around it as asked. Every sending path ends with XFlush or XSync, but the effects still arrive
 * later through the main loop.
 */
#include "tests/support/real_input.h"

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

#include <cstdlib>
#include <stdexcept>

// Xlib last: its macros (None, Bool, Status) break the headers above.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace vandrelle::testkit {
namespace {

Display* displayOfWidget(Gtk::Widget& widget) {
  return gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget.gobj()));
}

void sendKey(Display* display, KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down, CurrentTime); }

KeyCode keyCodeOf(Display* display, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(display, symbol);
  // A code of 0 means no key in the server's keymap gives the symbol, so this throws rather than
  // send nothing.
  if (code == 0) throw std::runtime_error(std::string("no key sends ") + XKeysymToString(symbol));
  return code;
}

struct ModifierKey {
  GdkModifierType mask;
  KeySym symbol;
};
// Only these three masks are ever sent; the modifiers are pressed in this order and released in
// the same order.
constexpr ModifierKey kModifierKeys[] = {
    {GDK_SHIFT_MASK, XK_Shift_L}, {GDK_CONTROL_MASK, XK_Control_L}, {GDK_MOD1_MASK, XK_Alt_L}};

void holdModifiers(Display* display, GdkModifierType modifiers, bool down) {
  for (const auto& key : kModifierKeys)
    if (modifiers & key.mask) sendKey(display, keyCodeOf(display, key.symbol), down);
}

void pressCode(Display* display, KeyCode code, GdkModifierType modifiers) {
  holdModifiers(display, modifiers, true);
  sendKey(display, code, true);
  sendKey(display, code, false);
  holdModifiers(display, modifiers, false);
  XFlush(display);
}

void pressButton(Display* display, unsigned button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
}

// Depth-first walk over ATK children that releases each child's reference after its subtree is
// searched; the recursion stops below depth 64.
bool reachesAccessible(AtkObject* node, AtkObject* wanted, int depth) {
  if (node == wanted) return true;
  if (depth > 64) return false;
  const int count = atk_object_get_n_accessible_children(node);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(node, i);
    if (!child) continue;
    const bool found = reachesAccessible(child, wanted, depth + 1);
    g_object_unref(child);
    if (found) return true;
  }
  return false;
}

bool liesWithin(Gtk::Widget& widget, Gtk::Widget& area) {
  int left = 0;
  int top = 0;
  if (!widget.translate_coordinates(area, 0, 0, left, top)) return false;
  // Example: a 40-high widget at top 380 in a 400-high area fails, since 380 + 40 = 420 > 400.
  return left >= 0 && top >= 0 && left + widget.get_allocated_width() <= area.get_allocated_width() &&
         top + widget.get_allocated_height() <= area.get_allocated_height();
}

}  // namespace

bool focusForKeys(Gtk::Window& window) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (!gdkWindow) throw std::runtime_error("cannot type into a window that is not shown");
  if (window.has_toplevel_focus()) return true;
  Display* display = displayOfWidget(window);
  // XSync makes the server apply the focus change before the wait on GTK starts.
  XSetInputFocus(display, gdk_x11_window_get_xid(gdkWindow), RevertToParent, CurrentTime);
  XSync(display, False);
  return pumpUntil([&] { return window.has_toplevel_focus(); });
}

namespace {

// A popup (a menu) that holds the keyboard grab gets the keys wherever the
// focus is; otherwise `window` must have it.
void ensureKeysReach(Gtk::Window& window) {
  if (gtk_grab_get_current()) return;
  if (!focusForKeys(window)) throw std::runtime_error("the window did not take the keyboard focus");
}

}  // namespace

void pressKeyThroughX(Gtk::Window& window, guint keyval, GdkModifierType modifiers) {
  ensureKeysReach(window);
  Display* display = displayOfWidget(window);
  // On X11 a GDK key value is the X key symbol.
  pressCode(display, keyCodeOf(display, static_cast<KeySym>(keyval)), modifiers);
}

void typeThroughX(Gtk::Window& window, std::string_view text) {
  ensureKeysReach(window);
  Display* display = displayOfWidget(window);
  for (const char c : text) {
    // Each byte is taken as one code point, so only ASCII maps to the intended key symbol.
    const KeySym symbol = gdk_unicode_to_keyval(static_cast<unsigned char>(c));
    const KeyCode code = keyCodeOf(display, symbol);
    // Shift is held when the key's first level gives a different symbol: 'A' shares its key with
    // 'a', so 'A' is typed shifted.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    pressCode(display, code, shifted ? GDK_SHIFT_MASK : GdkModifierType(0));
  }
}

void dragWithPointer(Gtk::Widget& widget, int fromX, int fromY, int toX, int toY, int steps) {
  Display* display = displayOfWidget(widget);
  movePointerTo(widget, fromX, fromY);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  // Integer division keeps the last move exact: x from 0 to 100 in 8 steps gives 12, 25, 37 and so
  // on up to 100.
  for (int step = 1; step <= steps; ++step)
    movePointerTo(widget, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

void scrollWithWheel(Gtk::Widget& widget, int x, int y, int steps) {
  movePointerTo(widget, x, y);
  Display* display = displayOfWidget(widget);
  // In X, button 5 is one wheel step down and button 4 one step up; zero steps sends nothing.
  for (int step = 0; step < std::abs(steps); ++step) pressButton(display, steps > 0 ? 5 : 4);
}

void clickCentre(Gtk::Widget& widget) {
  clickWithPointer(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

bool settleInput(Gtk::Widget& widget) {
  // XSync returns once the server has handled every request sent, so the fake events are already
  // queued for GTK when pumping starts.
  XSync(displayOfWidget(widget), False);
  return pumpPending();
}

Gtk::Widget* focusedWidget(Gtk::Window& window) { return window.get_focus(); }

bool tabUntilFocused(Gtk::Window& window, Gtk::Widget& target, int maxPresses) {
  for (int press = 0; press < maxPresses && !target.has_focus(); ++press) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    // A Tab that leaves the focus where it was until the default deadline ends the search with
    // false.
    if (!pumpUntil([&] { return window.get_focus() != was; })) return false;
  }
  return target.has_focus();
}

bool liesWithinWindow(Gtk::Widget& widget) {
  // Waiting for a frame first lets pending scrolls and allocations apply before positions are
  // read.
  if (!waitForNextFrame(widget)) return false;
  // Within the window and within every scrolled window that clips it.
  for (Gtk::Widget* clip = widget.get_parent(); clip; clip = clip->get_parent()) {
    // Only the toplevel and scrolled windows clip, so every other ancestor is skipped.
    if (!clip->get_is_toplevel() && !GTK_IS_SCROLLED_WINDOW(clip->gobj())) continue;
    if (!liesWithin(widget, *clip)) return false;
  }
  return true;
}

bool isInAccessibleTree(Gtk::Widget& widget) {
  auto* toplevel = widget.get_toplevel();
  AtkObject* root = gtk_widget_get_accessible(GTK_WIDGET(toplevel->gobj()));
  return reachesAccessible(root, gtk_widget_get_accessible(widget.gobj()), 0);
}

bool isUnderApplicationAccessible(Gtk::Widget& widget) {
  return reachesAccessible(atk_get_root(), gtk_widget_get_accessible(widget.gobj()), 0);
}

}  // namespace vandrelle::testkit
