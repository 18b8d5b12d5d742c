/*
 * Hands its whole allocation to one of two children, picked by chosen() from the width it is
 * given, while the other stays parented but hidden with set_child_visible(false). The width asked
 * for comes from the narrow child alone, and each height is measured on whichever child that width
 * picks, so measuring and allocating agree on the choice.
 */
#include "app/widgets/width_choice.h"

#include <algorithm>

#include "app/widgets/responsive_columns.h"

namespace vandrelle {

// The order of the two adds matters, since on_add fills wide_ first and narrow_ second.
WidthChoice::WidthChoice(int threshold, Gtk::Widget& wide, Gtk::Widget& narrow) : threshold_(threshold) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  add(*Gtk::manage(&wide));
  add(*Gtk::manage(&narrow));
}

WidthChoice::~WidthChoice() {
  // Children go with the C object; forget them first so no callback sees them.
  if (narrow_) remove(*narrow_);
  if (wide_) remove(*wide_);
}

void WidthChoice::on_add(Gtk::Widget* child) {
  (wide_ ? narrow_ : wide_) = child;
  child->set_parent(*this);
  queue_resize();
}

void WidthChoice::on_remove(Gtk::Widget* child) {
  if (child != wide_ && child != narrow_) return;
  child->unparent();
  (child == wide_ ? wide_ : narrow_) = nullptr;
  queue_resize();
}

void WidthChoice::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given.
  Gtk::Widget* const children[] = {wide_, narrow_};
  for (Gtk::Widget* child : children)
    if (child) callback(child->gobj(), data);
}

GType WidthChoice::child_type_vfunc() const { return Gtk::Widget::get_type(); }

Gtk::SizeRequestMode WidthChoice::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

Gtk::Widget* WidthChoice::chosen(int width) const {
  // With no wide child the narrow one is used for every width; it may itself be null, so callers
  // check.
  return columnsFor(width, threshold_) == 2 && wide_ ? wide_ : narrow_;
}

void WidthChoice::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  // Only the narrow child sets the width asked for, so the wide child's width never holds the
  // container open.
  if (narrow_) narrow_->get_preferred_width(minimum, natural);
}

void WidthChoice::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  if (Gtk::Widget* child = chosen(width)) child->get_preferred_height_for_width(width, minimum, natural);
}

void WidthChoice::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // Measured at the minimum width, which gives the height of whichever child chosen() picks at
  // that width.
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

void WidthChoice::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WidthChoice::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* shown = chosen(allocation.get_width());
  showsWide_ = shown == wide_;
  for (Gtk::Widget* child : {wide_, narrow_}) {
    if (!child) continue;
    // The child not picked gets no new allocation and is not drawn, but stays a child.
    child->set_child_visible(child == shown);
    if (child == shown) child->size_allocate(allocation);
  }
}

}  // namespace vandrelle
