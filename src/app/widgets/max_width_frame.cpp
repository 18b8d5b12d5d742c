#include "app/widgets/max_width_frame.h"

#include <algorithm>

namespace vandrelle {

MaxWidthFrame::MaxWidthFrame(int maxWidth) : maxWidth_(maxWidth) { set_has_window(false); }

Gtk::SizeRequestMode MaxWidthFrame::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void MaxWidthFrame::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const auto* child = get_child(); child && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
    minimum = std::min(minimum, maxWidth_);
    natural = std::min(natural, maxWidth_);
  }
}

void MaxWidthFrame::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const auto* child = get_child(); child && child->get_visible())
    child->get_preferred_height_for_width(std::min(width, maxWidth_), minimum, natural);
}

// Asked without a width (a viewport or a scroll column asks so, and then
// sizes the view for its width), the frame answers for the width it will
// most likely be given: its own, or before its first allocation its nearest
// placed ancestor's. The child's sizes at that width are then worked out
// once, and the pass that follows finds them kept, instead of a second pass
// over the whole page at the child's narrowest width.
void MaxWidthFrame::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  const auto* child = get_child();
  if (!child || !child->get_visible()) return;
  int childMinimumWidth = 0, childNaturalWidth = 0;
  child->get_preferred_width(childMinimumWidth, childNaturalWidth);
  const int width = std::max(std::min(likelyWidth(), maxWidth_), childMinimumWidth);
  child->get_preferred_height_for_width(width, minimum, natural);
}

int MaxWidthFrame::likelyWidth() const {
  for (const Gtk::Widget* widget = this; widget; widget = widget->get_parent())
    if (const int width = widget->get_allocated_width(); width > 1) return width;
  return 0;
}

void MaxWidthFrame::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void MaxWidthFrame::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  auto* child = get_child();
  if (!child || !child->get_visible()) return;
  Gtk::Allocation inner = allocation;
  inner.set_width(std::min(allocation.get_width(), maxWidth_));
  inner.set_x(allocation.get_x() + (allocation.get_width() - inner.get_width()) / 2);
  child->size_allocate(inner);
}

}  // namespace vandrelle
