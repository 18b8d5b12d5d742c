#pragma once

#include <gdk/gdk.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

namespace vandrelle {

// Looks widgets up in a live widget tree, for tests: by name (`set_name`),
// by label text; activates them and reads their labels. The walk covers
// internal children and hidden pages too; `isShowing` tells what is on screen.
// The `require` forms throw std::runtime_error naming what is missing.
//
// Threads: main loop only.
class WidgetFinder {
 public:
  static Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name);
  static std::vector<Gtk::Widget*> findAllByName(Gtk::Widget& root, const std::string& name);
  static Gtk::Widget& requireByName(Gtk::Widget& root, const std::string& name);
  static Gtk::Label* findLabelWithText(Gtk::Widget& root, const std::string& text);
  static Gtk::Label& requireLabelWithText(Gtk::Widget& root, const std::string& text);

  // The text of a label, a button's label, or the first label inside.
  static std::string labelText(Gtk::Widget& widget);
  static std::string labelText(Gtk::Widget& root, const std::string& name);

  // Visible, and every ancestor visible (a page behind a stack is not, nor
  // a row a list keeps aside).
  static bool isShowing(const Gtk::Widget& widget);

  // Runs the widget's activation (a button's click); false if it has none.
  static bool activate(Gtk::Widget& widget);
  static bool activate(Gtk::Widget& root, const std::string& name);

  // Real input through GTK's event dispatch: a primary-button click at the
  // widget's centre, sent to the innermost window there as the X server
  // would; a key press sent to a window, with the key code of its key.
  static void click(Gtk::Widget& widget);
  // A click at (x, y) of the widget's own area.
  static void clickAt(Gtk::Widget& widget, int x, int y);
  static void pressKey(Gtk::Window& window, guint keyval);
  // A primary-button drag from (fromX, fromY) to (toX, toY) of the widget's
  // own area in `steps` moves: the press, the moves and the release all go
  // to the window under the start, as the X server's implicit grab sends
  // them, each with the point in that window's coordinates.
  static void drag(Gtk::Widget& widget, int fromX, int fromY, int toX, int toY, int steps = 8);
};

}  // namespace vandrelle
