/*
 * Places visible children in one or two columns by width: the size vfuncs answer GTK's
 * height-for-width queries through rowHeights, and on_size_allocate repeats the column choice and
 * row heights to position each child. children_ tracks the GTK children through on_add and
 * on_remove.
 */
#include "app/widgets/responsive_columns.h"

#include <algorithm>

namespace vandrelle {

int columnsFor(int width, int threshold) { return width > threshold ? 2 : 1; }

ResponsiveColumns::ResponsiveColumns(int threshold, int spacing) : ResponsiveColumns(threshold, spacing, spacing) {}

ResponsiveColumns::ResponsiveColumns(int threshold, int columnSpacing, int rowSpacing)
    : threshold_(threshold), spacing_(columnSpacing), rowSpacing_(rowSpacing) {
  // With no GDK window of its own, the container's children are placed in the parent's
  // coordinates, hence the allocation's x and y offsets.
  set_has_window(false);
  set_redraw_on_allocate(false);
}

ResponsiveColumns::~ResponsiveColumns() {
  // Children go with the C object; forget them first so no callback sees them.
  while (!children_.empty()) remove(*children_.back());
}

void ResponsiveColumns::append(Gtk::Widget& child) { add(*Gtk::manage(&child)); }

void ResponsiveColumns::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void ResponsiveColumns::on_remove(Gtk::Widget* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  const bool wasVisible = child->get_visible();
  child->unparent();
  children_.erase(found);
  // A hidden child took no space, so removing it needs no new layout.
  if (wasVisible && get_visible()) queue_resize();
}

void ResponsiveColumns::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given.
  const std::vector<Gtk::Widget*> children = children_;
  // The copy keeps this loop valid when children_ shrinks underneath it.
  for (Gtk::Widget* child : children) callback(child->gobj(), data);
}

GType ResponsiveColumns::child_type_vfunc() const { return Gtk::Widget::get_type(); }

Gtk::SizeRequestMode ResponsiveColumns::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

std::vector<Gtk::Widget*> ResponsiveColumns::visibleChildren() const {
  std::vector<Gtk::Widget*> visible;
  for (Gtk::Widget* child : children_)
    if (child->get_visible()) visible.push_back(child);
  return visible;
}

// As narrow as the widest child alone: below the threshold it is one column.
void ResponsiveColumns::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  const auto children = visibleChildren();
  for (Gtk::Widget* child : children) {
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    minimum = std::max(minimum, childMinimum);
    natural = std::max(natural, childNatural);
  }
  // Natural width covers two columns only when that pair would itself exceed the threshold:
  // naturals of 300, spacing 12 and threshold 600 give 612; threshold 700 keeps 300.
  if (children.size() > 1 && columnsFor(2 * natural + spacing_, threshold_) == 2) natural = 2 * natural + spacing_;
}

std::vector<int> ResponsiveColumns::rowHeights(int width) const {
  const auto children = visibleChildren();
  const int columns = columnsFor(width, threshold_);
  const int childWidth = columns == 2 ? std::max(0, (width - spacing_) / 2) : width;
  std::vector<int> rows;
  for (std::size_t i = 0; i < children.size(); ++i) {
    int minimum = 0, natural = 0;
    children[i]->get_preferred_height_for_width(childWidth, minimum, natural);
    // Children fill rows left to right: with two columns, width 500 and spacing 12, each child
    // gets 244, and five children make three rows, the last holding one.
    if (i % static_cast<std::size_t>(columns) == 0) rows.push_back(0);
    // Minimum heights are ignored; the row takes its tallest natural height.
    rows.back() = std::max(rows.back(), natural);
  }
  return rows;
}

void ResponsiveColumns::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  const auto rows = rowHeights(width);
  int total = 0;
  for (int height : rows) total += height;
  if (!rows.empty()) total += rowSpacing_ * static_cast<int>(rows.size() - 1);
  minimum = natural = total;
}

void ResponsiveColumns::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // Without a width, the height is the one at the minimum width.
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

void ResponsiveColumns::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void ResponsiveColumns::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const int width = allocation.get_width();
  columns_ = columnsFor(width, threshold_);
  const int childWidth = columns_ == 2 ? std::max(0, (width - spacing_) / 2) : width;
  const auto children = visibleChildren();
  // Row heights are asked again at the allocated width, matching what the height request computed
  // for it.
  const auto rows = rowHeights(width);
  int y = allocation.get_y();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::size_t row = i / static_cast<std::size_t>(columns_);
    const int column = static_cast<int>(i % static_cast<std::size_t>(columns_));
    Gtk::Allocation place(allocation.get_x() + column * (childWidth + spacing_), y, childWidth, rows[row]);
    children[i]->size_allocate(place);
    // y moves down only after a row's last column or the last child: heights 40 and 60 with row
    // spacing 8 put the second row at y + 48.
    if (column == columns_ - 1 || i + 1 == children.size()) y += rows[row] + rowSpacing_;
  }
}

}  // namespace vandrelle
