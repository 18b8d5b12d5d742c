/*
 * Finds widgets in a live GTK widget tree and drives them with hand-built input, for tests. Every
 * lookup runs one depth-first walk over all children, internal ones included, with a visitor that
 * can stop it. The single-result lookups stop at the first match, while findAllByName walks the
 * whole tree. click and clickAt are zero-step drags. drag picks the innermost GDK window under the
 * start point and sends the press, the moves and the release to it through gtk_main_do_event,
 * which handles each event before returning. pressKey fakes a focus-in when the window lacks
 * toplevel focus, then sends a press and a release.
 */
#include "platform/ui/widget_finder.h"

#include <gtkmm/bin.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/stack.h>

#include <functional>
#include <stdexcept>

namespace vandrelle {
namespace {

// Depth-first over every child, internal ones included; stops when `visit`
// returns true.
bool walk(GtkWidget* widget, const std::function<bool(GtkWidget*)>& visit) {
  if (visit(widget)) return true;
  if (!GTK_IS_CONTAINER(widget)) return false;
  // The children are gathered first because gtk_container_forall offers no way to stop part way;
  // iterating a copy lets the recursion return as soon as a match is found.
  std::vector<GtkWidget*> children;
  // forall, unlike foreach, also reports internal children, such as the parts a composite widget
  // builds for itself.
  gtk_container_forall(
      GTK_CONTAINER(widget), [](GtkWidget* child, gpointer out) { static_cast<std::vector<GtkWidget*>*>(out)->push_back(child); },
      &children);
  for (GtkWidget* child : children)
    if (walk(child, visit)) return true;
  return false;
}

// The first widget, depth-first from `root`, that `matches`; null if none.
GtkWidget* findFirst(GtkWidget* root, const std::function<bool(GtkWidget*)>& matches) {
  GtkWidget* found = nullptr;
  walk(root, [&](GtkWidget* w) {
    // Parents are visited before their children, so the first match in this pre-order wins; once
    // `found` is set the visitor returns true and the walk ends.
    if (matches(w)) found = w;
    return found != nullptr;
  });
  return found;
}

bool hasName(GtkWidget* widget, const std::string& name) {
  const char* own = gtk_widget_get_name(widget);
  // The null check keeps a missing name from reaching the std::string comparison.
  return own && name == own;
}

GdkEvent* eventFor(GdkEventType type, GdkWindow* window, GdkDevice* device) {
  GdkEvent* event = gdk_event_new(type);
  // The window gets its own reference because gdk_event_free drops one for the event's window;
  // without it, freeing the event would release a reference the caller still holds.
  event->any.window = GDK_WINDOW(g_object_ref(window));
  event->any.send_event = TRUE;
  // The device and source device are set so that GTK routes the event as if it came from the
  // seat's real pointer or keyboard.
  gdk_event_set_device(event, device);
  gdk_event_set_source_device(event, device);
  return event;
}

// The innermost shown window under (x, y) of `window`, as the X server would
// pick it; the point comes back in that window's coordinates.
GdkWindow* windowAt(GdkWindow* window, int& x, int& y) {
  // The first shown child that contains the point wins. Each level shifts the point into the
  // child's coordinates before descending. For example, (50, 30) over a 100x40 child placed at
  // (10, 20) becomes (40, 10) in that child.
  for (GList* child = gdk_window_peek_children(window); child; child = child->next) {
    auto* candidate = GDK_WINDOW(child->data);
    if (!gdk_window_is_visible(candidate)) continue;
    int left = 0, top = 0;
    gdk_window_get_position(candidate, &left, &top);
    if (x < left || y < top || x >= left + gdk_window_get_width(candidate) ||
        y >= top + gdk_window_get_height(candidate))
      continue;
    x -= left;
    y -= top;
    return windowAt(candidate, x, y);
  }
  return window;
}

// The key code of the first key that gives `keyval` on the window's keyboard.
guint16 hardwareKeycode(Gtk::Window& window, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  guint16 keycode = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(GTK_WIDGET(window.gobj()))),
                                        keyval, &keys, &count) && count > 0) {
    // Only the first of possibly several keys is used; the code stays 0 when no key on the keymap
    // gives `keyval`.
    keycode = static_cast<guint16>(keys[0].keycode);
  }
  // g_free does nothing when the lookup left `keys` null.
  g_free(keys);
  return keycode;
}

// The display's default seat supplies the pointer for clicks and the keyboard for key presses.
GdkSeat* seatOf(Gtk::Widget& widget) { return gdk_display_get_default_seat(gtk_widget_get_display(widget.gobj())); }

}  // namespace

Gtk::Widget* WidgetFinder::findByName(Gtk::Widget& root, const std::string& name) {
  GtkWidget* found = findFirst(root.gobj(), [&](GtkWidget* w) { return hasName(w, name); });
  return found ? Glib::wrap(found) : nullptr;
}

// The visitor always returns false so the whole tree is walked; matches come back in depth-first
// pre-order.
std::vector<Gtk::Widget*> WidgetFinder::findAllByName(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  walk(root.gobj(), [&](GtkWidget* w) {
    if (hasName(w, name)) found.push_back(Glib::wrap(w));
    return false;
  });
  return found;
}

Gtk::Widget& WidgetFinder::requireByName(Gtk::Widget& root, const std::string& name) {
  if (auto* widget = findByName(root, name)) return *widget;
  throw std::runtime_error("no widget named \"" + name + "\"");
}

Gtk::Label* WidgetFinder::findLabelWithText(Gtk::Widget& root, const std::string& text) {
  // gtk_label_get_text gives the shown text without markup or mnemonic underscores, so `text` must
  // match what is displayed.
  GtkWidget* found =
      findFirst(root.gobj(), [&](GtkWidget* w) { return GTK_IS_LABEL(w) && text == gtk_label_get_text(GTK_LABEL(w)); });
  return found ? Glib::wrap(GTK_LABEL(found)) : nullptr;
}

Gtk::Label& WidgetFinder::requireLabelWithText(Gtk::Widget& root, const std::string& text) {
  if (auto* label = findLabelWithText(root, text)) return *label;
  throw std::runtime_error("no label showing \"" + text + "\"");
}

std::string WidgetFinder::labelText(Gtk::Widget& widget) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) return label->get_text();
  // For a button this is normally its child label; the widget itself is skipped in effect, having
  // already failed the Label cast.
  GtkWidget* found = findFirst(widget.gobj(), [](GtkWidget* w) { return GTK_IS_LABEL(w); });
  if (!found) throw std::runtime_error("widget \"" + widget.get_name() + "\" holds no label");
  return gtk_label_get_text(GTK_LABEL(found));
}

std::string WidgetFinder::labelText(Gtk::Widget& root, const std::string& name) {
  return labelText(requireByName(root, name));
}

bool WidgetFinder::isShowing(const Gtk::Widget& widget) {
  // Climbs from the widget to the top; any ancestor that is hidden, child-invisible, or a stack
  // page other than the visible one makes the widget not showing.
  for (GtkWidget* w = const_cast<GtkWidget*>(widget.gobj()); w; w = gtk_widget_get_parent(w)) {
    // A list's row set aside out of view is visible but not its parent's to show.
    if (!gtk_widget_get_visible(w) || !gtk_widget_get_child_visible(w)) return false;
    GtkWidget* parent = gtk_widget_get_parent(w);
    if (parent && GTK_IS_STACK(parent) && gtk_stack_get_visible_child(GTK_STACK(parent)) != w) return false;
  }
  return true;
}

bool WidgetFinder::activate(Gtk::Widget& widget) {
  // A button's own activation clicks only after a short pressed look.
  if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) {
    // An insensitive button reports no activation, as a user could not click it either.
    if (!button->is_sensitive()) return false;
    button->clicked();
    return true;
  }
  // gtk_widget_activate returns false for widgets that have no activation signal.
  return gtk_widget_activate(widget.gobj());
}

bool WidgetFinder::activate(Gtk::Widget& root, const std::string& name) {
  return activate(requireByName(root, name));
}

void WidgetFinder::click(Gtk::Widget& widget) {
  // Integer halves: a widget 101 pixels wide is clicked at x = 50.
  clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

void WidgetFinder::clickAt(Gtk::Widget& widget, int widgetX, int widgetY) {
  // Zero steps send a press and a release at the same point with no motion between them.
  drag(widget, widgetX, widgetY, widgetX, widgetY, 0);
}

void WidgetFinder::drag(Gtk::Widget& widget, int fromX, int fromY, int toX, int toY, int steps) {
  auto* toplevel = widget.get_toplevel();
  GdkWindow* root = toplevel ? gtk_widget_get_window(GTK_WIDGET(toplevel->gobj())) : nullptr;
  int x = 0, y = 0;
  // Translation fails when the widget is not realized inside the toplevel; a widget with no
  // toplevel window or that is unmapped is rejected the same way.
  if (!root || !widget.get_mapped() || !widget.translate_coordinates(*toplevel, fromX, fromY, x, y))
    throw std::runtime_error("cannot click \"" + widget.get_name() + "\": it is not on screen");
  const int rootX = x, rootY = y;
  GdkWindow* target = windowAt(root, x, y);
  // For example, a start at (50, 30) in the toplevel over a target at (10, 20) leaves (x, y) at
  // (40, 10) and the offset at (10, 20).
  const int offsetX = rootX - x, offsetY = rootY - y;  // the target's place in the toplevel
  GdkDevice* pointer = gdk_seat_get_pointer(seatOf(widget));
  // Every event goes to the same target window, as an implicit grab would deliver it, even when
  // later points fall outside that window.
  const auto send = [&](GdkEventType type, int atX, int atY) {
    GdkEvent* event = eventFor(type, target, pointer);
    if (type == GDK_MOTION_NOTIFY) {
      event->motion.x = atX;
      event->motion.y = atY;
      // The state carries the held primary button so that handlers see a button drag and not a
      // plain hover.
      event->motion.state = GDK_BUTTON1_MASK;
      event->motion.time = GDK_CURRENT_TIME;
    } else {
      event->button.button = 1;
      event->button.x = atX;
      event->button.y = atY;
      event->button.time = GDK_CURRENT_TIME;
      // A release carries the button mask because X reports the state as it was just before the
      // event; the press goes out with state 0.
      if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
    }
    // The event is handled before this call returns, so freeing it right away also drops the
    // window reference taken in eventFor.
    gtk_main_do_event(event);
    gdk_event_free(event);
  };
  send(GDK_BUTTON_PRESS, x, y);
  int endX = x, endY = y;
  if (steps > 0) {
    int toplevelX = 0, toplevelY = 0;
    widget.translate_coordinates(*toplevel, toX, toY, toplevelX, toplevelY);
    // The end point is taken into the target window's coordinates with the same offset as the
    // start.
    endX = toplevelX - offsetX;
    endY = toplevelY - offsetY;
    // Linear steps with integer division end exactly on the end point; with 8 steps from x = 40 to
    // 120, step 1 gives 50 and step 8 gives 120.
    for (int step = 1; step <= steps; ++step)
      send(GDK_MOTION_NOTIFY, x + (endX - x) * step / steps, y + (endY - y) * step / steps);
  }
  // With no steps the release lands where the press was.
  send(GDK_BUTTON_RELEASE, endX, endY);
}

void WidgetFinder::pressKey(Gtk::Window& window, guint keyval) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  // A window that has not been realized has no GDK window to receive key events.
  if (!gdkWindow) throw std::runtime_error("cannot press a key on a window that is not shown");
  GdkDevice* keyboard = gdk_seat_get_keyboard(seatOf(window));
  // Keys reach the window with the keyboard focus; without a window manager
  // (Xvfb) no window gets it, and GTK then moves no focus between widgets.
  if (!window.has_toplevel_focus()) {
    GdkEvent* focusIn = eventFor(GDK_FOCUS_CHANGE, gdkWindow, keyboard);
    // `in` set to TRUE marks the window as gaining focus, which is what lets GTK then move focus
    // between its widgets.
    focusIn->focus_change.in = TRUE;
    gtk_main_do_event(focusIn);
    gdk_event_free(focusIn);
  }
  // A release follows each press so no key is left held down for the next test.
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = eventFor(type, gdkWindow, keyboard);
    event->key.keyval = keyval;
    // Key bindings (Tab moving the focus, Enter activating a button or an
    // entry) match the hardware key code a keyboard would send.
    event->key.hardware_keycode = hardwareKeycode(window, keyval);
    event->key.time = GDK_CURRENT_TIME;
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

}  // namespace vandrelle
