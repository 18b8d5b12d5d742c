#pragma once

#include <gtkmm/widget.h>

namespace vandrelle::testkit {

// Tells whether a widget has been destroyed: its C++ object deleted and its
// GObject gone, as a parent's dropping a page should end in. Safe to ask
// after the widget is gone.
//
// Threads: main loop only.
class DestructionWatch {
 public:
  explicit DestructionWatch(Gtk::Widget& widget);
  ~DestructionWatch();
  DestructionWatch(const DestructionWatch&) = delete;
  DestructionWatch& operator=(const DestructionWatch&) = delete;

  bool destroyed() const { return object_ == nullptr; }

 private:
  static void onGone(gpointer self, GObject* object);

  GObject* object_;  // not owned; null once it is gone
};

}  // namespace vandrelle::testkit
