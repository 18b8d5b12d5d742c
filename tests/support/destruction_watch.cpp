/*
 * Watches a widget through a GObject weak reference; the callback clears the stored pointer when
 * the object is finalized.
 */
#include "tests/support/destruction_watch.h"

namespace vandrelle::testkit {

DestructionWatch::DestructionWatch(Gtk::Widget& widget) : object_(G_OBJECT(widget.gobj())) {
  g_object_weak_ref(object_, &DestructionWatch::onGone, this);
}

DestructionWatch::~DestructionWatch() {
  // Unreffing only while the object lives, since its weak references end with it.
  if (object_) g_object_weak_unref(object_, &DestructionWatch::onGone, this);
}

void DestructionWatch::onGone(gpointer self, GObject*) { static_cast<DestructionWatch*>(self)->object_ = nullptr; }

}  // namespace vandrelle::testkit
