#include "app/widgets/scroll_column.h"

#include <algorithm>

namespace vandrelle {

ScrollColumn::ScrollColumn() {
  set_name("scroll_column");
  // Focus moved by the keyboard onto a widget out of view scrolls it in, as
  // a viewport does.
  property_vadjustment().signal_changed().connect([this] { set_focus_vadjustment(get_vadjustment()); });
}

void ScrollColumn::setChild(Gtk::Widget& child) {
  child_ = &child;
  put(child, 0, 0);
}

Gtk::SizeRequestMode ScrollColumn::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// The child's own sizes: a scrolled window that never scrolls sideways
// keeps the child's width, and its view's height is its own affair.
void ScrollColumn::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (childShown()) child_->get_preferred_width(minimum, natural);
}

void ScrollColumn::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  if (childShown()) child_->get_preferred_height_for_width(width, minimum, natural);
}

void ScrollColumn::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (childShown()) child_->get_preferred_height(minimum, natural);
}

void ScrollColumn::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

Gtk::Allocation ScrollColumn::childPlace(const Gtk::Allocation& view) const {
  if (!childShown()) return {0, 0, view.get_width(), view.get_height()};
  int minimumWidth = 0, naturalWidth = 0;
  child_->get_preferred_width(minimumWidth, naturalWidth);
  const int width = std::max(view.get_width(), minimumWidth);
  int minimumHeight = 0, naturalHeight = 0;
  child_->get_preferred_height_for_width(width, minimumHeight, naturalHeight);
  return {0, 0, width, std::max(view.get_height(), minimumHeight)};
}

// Gtk::Layout would give its child its smallest size: the column does the
// layout's part itself and gives the child the view's width.
void ScrollColumn::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const Gtk::Allocation place = childPlace(allocation);
  if (get_realized()) {
    get_window()->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                              allocation.get_height());
    get_bin_window()->resize(place.get_width(), place.get_height());
  }
  // Also sets the scrolled window's adjustments from the new allocation.
  set_size(place.get_width(), place.get_height());
  if (childShown()) {
    Gtk::Allocation childAllocation = place;
    child_->size_allocate(childAllocation);
  }
}

void ScrollColumn::on_remove(Gtk::Widget* widget) {
  if (widget == child_) child_ = nullptr;
  Gtk::Layout::on_remove(widget);
}

}  // namespace vandrelle
