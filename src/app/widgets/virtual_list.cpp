#include "app/widgets/virtual_list.h"

#include <gtk/gtk.h>
#include <gtkmm/viewport.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "app/widgets/scroll_column.h"

namespace vandrelle {

VirtualList::VirtualList(std::vector<Kind> kinds, int overscan)
    : kinds_(std::move(kinds)), overscan_(overscan), spare_(kinds_.size()), samples_(kinds_.size(), nullptr) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  // A resize asked by a row ends here (see resizeInPage); GTK still honours
  // the mode, though it calls it deprecated.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_resize_mode(GTK_CONTAINER(gobj()), GTK_RESIZE_QUEUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  layout_.setRows({}, kinds_.size());
}

// The rows go with the C object; forget them first so no callback sees them,
// and delete them, since gtkmm keeps a removed managed widget alive.
VirtualList::~VirtualList() {
  scrolled_.disconnect();
  resized_.disconnect();
  const std::vector<Gtk::Widget*> rows = children_;
  for (Gtk::Widget* row : rows) {
    remove(*row);
    delete row;
  }
}

void VirtualList::setRows(std::vector<int> kinds) {
  // Set aside under the kinds they were built for, then take the new rows.
  while (!shown_.empty()) {
    setAside(*shown_.back(), first_ + shown_.size() - 1);
    shown_.pop_back();
  }
  first_ = 0;
  layout_.setRows(std::move(kinds), kinds_.size());
  laidOutWidth_ = -1;
  pooledSpan_ = -1;
  keepSamples();
  resizeInPage();
}

void VirtualList::rebindBuilt() {
  for (std::size_t place = 0; place < shown_.size(); ++place) bind(*shown_[place], first_ + place);
}

void VirtualList::resizeInPage() {
  queue_resize();
  if (Gtk::Widget* parent = get_parent()) parent->queue_resize();
}

Gtk::Widget* VirtualList::builtRow(std::size_t index) const {
  return index >= first_ && index < endBuilt() ? shown_[index - first_] : nullptr;
}

void VirtualList::keepSamples() {
  for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
    const int k = static_cast<int>(kind);
    if (layout_.countOf(k) == 0) continue;
    if (!samples_[kind]) spare_[kind].push_back(&makeRow(kind));
    // A sample out of view shows the first row of its kind; one in view
    // already shows a row of it.
    if (!samples_[kind]->get_child_visible()) bind(*samples_[kind], layout_.firstOf(k));
  }
}

std::vector<int> VirtualList::kindHeights(int width) const {
  std::vector<int> heights(kinds_.size(), 0);
  for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
    if (!samples_[kind] || layout_.countOf(static_cast<int>(kind)) == 0) continue;
    int minimum = 0, natural = 0;
    samples_[kind]->get_preferred_height_for_width(width, minimum, natural);
    heights[kind] = natural;
  }
  return heights;
}

void VirtualList::on_remove(Gtk::Widget* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  child->unparent();
  children_.erase(found);
  for (auto& spare : spare_) std::erase(spare, child);
  std::replace(samples_.begin(), samples_.end(), child, static_cast<Gtk::Widget*>(nullptr));
  // A row gone from view takes the others aside with it; the next layout
  // builds the view again.
  if (std::find(shown_.begin(), shown_.end(), child) == shown_.end()) return;
  for (std::size_t index = first_; index < endBuilt(); ++index)
    if (shown_[index - first_] != child) setAside(*shown_[index - first_], index);
  shown_.clear();
  first_ = 0;
}

void VirtualList::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the row it is given.
  const std::vector<Gtk::Widget*> rows = children_;
  for (Gtk::Widget* row : rows) callback(row->gobj(), data);
}

GType VirtualList::child_type_vfunc() const { return G_TYPE_NONE; }

Gtk::SizeRequestMode VirtualList::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// As wide as the widest kind needs.
void VirtualList::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  for (Gtk::Widget* sample : samples_) {
    if (!sample) continue;
    int sampleMinimum = 0, sampleNatural = 0;
    sample->get_preferred_width(sampleMinimum, sampleNatural);
    minimum = std::max(minimum, sampleMinimum);
    natural = std::max(natural, sampleNatural);
  }
}

void VirtualList::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = layout_.totalHeightWith(kindHeights(width));
}

void VirtualList::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  get_preferred_height_for_width_vfunc(naturalWidth, minimum, natural);
}

void VirtualList::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

// The page measured the list at this width; at the width of the last layout
// a kind whose height changed (a new style) changes the list's height too.
void VirtualList::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const bool sameWidth = allocation.get_width() == laidOutWidth_;
  laidOutWidth_ = allocation.get_width();
  if (layout_.setKindHeights(kindHeights(laidOutWidth_))) {
    pooledSpan_ = -1;
    if (sameWidth) resizeInPage();
  }
  update();
}

// The list finds its place in the view only once it has a window: the first
// layout comes before that.
void VirtualList::on_map() {
  Gtk::Container::on_map();
  update();
}

void VirtualList::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Container::on_hierarchy_changed(previousToplevel);
  followScroll();
}

void VirtualList::followScroll() {
  auto* scroll = static_cast<Gtk::ScrolledWindow*>(
      Glib::wrap(gtk_widget_get_ancestor(GTK_WIDGET(gobj()), GTK_TYPE_SCROLLED_WINDOW)));
  if (scroll == scroll_) return;
  scroll_ = scroll;
  scrolled_.disconnect();
  resized_.disconnect();
  if (!scroll_) {
    gtk_container_set_focus_vadjustment(gobj(), nullptr);
    return;
  }
  auto adjustment = scroll_->get_vadjustment();
  scrolled_ = adjustment->signal_value_changed().connect([this] { update(); });
  resized_ = adjustment->signal_changed().connect([this] { update(); });
  set_focus_vadjustment(adjustment);
}

// In the coordinates of the scroll's content, the list's top is where the
// adjustment's values meet it; without a scroll the window is the view.
std::pair<int, int> VirtualList::spanInView() const {
  Gtk::Widget* content = nullptr;
  double viewTop = 0;
  double viewHeight = 0;
  if (scroll_) {
    content = scroll_->get_child();
    if (auto* viewport = dynamic_cast<Gtk::Viewport*>(content)) content = viewport->get_child();
    if (auto* column = dynamic_cast<ScrollColumn*>(content)) content = column->child();
    const auto adjustment = scroll_->get_vadjustment();
    viewTop = adjustment->get_value();
    viewHeight = adjustment->get_page_size();
  } else {
    content = const_cast<VirtualList*>(this)->get_toplevel();
    viewHeight = content ? content->get_allocated_height() : 0;
  }
  int x = 0, y = 0;
  if (!content || !const_cast<VirtualList*>(this)->translate_coordinates(*content, 0, 0, x, y)) return {0, 0};
  const int from = static_cast<int>(viewTop) - y - overscan_;
  const int to = static_cast<int>(viewTop + viewHeight) - y + overscan_;
  return {std::max(from, 0), std::min(to, layout_.totalHeight())};
}

std::pair<std::size_t, std::size_t> VirtualList::rowsToBuild() const {
  const auto [from, to] = spanInView();
  auto [first, last] = layout_.rowsWithin(from, to);
  // Only a focused row in or beside the built span widens it: one the user
  // scrolled far away from is not worth every row between.
  if (focused_ && *focused_ + 1 >= first && *focused_ <= last) {
    first = std::min(first, *focused_ == 0 ? 0 : *focused_ - 1);
    last = std::max(last, std::min(*focused_ + 2, rowCount()));
  }
  return {first, last};
}

void VirtualList::on_set_focus_child(Gtk::Widget* child) {
  Gtk::Container::on_set_focus_child(child);
  focused_.reset();
  for (std::size_t at = 0; child && at < shown_.size(); ++at)
    if (shown_[at] == child) focused_ = first_ + at;
  update();
}

void VirtualList::update() {
  if (updating_ || laidOutWidth_ < 0) return;
  updating_ = true;
  const auto [first, last] = rowsToBuild();
  // Rows that left the view, from either end.
  while (!shown_.empty() && (first_ < first || first_ >= last)) {
    setAside(*shown_.front(), first_);
    shown_.pop_front();
    ++first_;
  }
  while (!shown_.empty() && endBuilt() > last) {
    setAside(*shown_.back(), endBuilt() - 1);
    shown_.pop_back();
  }
  if (shown_.empty()) first_ = first;
  // Rows that came into view, above and below those kept.
  while (first_ > first) {
    --first_;
    shown_.push_front(&takeRow(first_));
  }
  while (endBuilt() < last) shown_.push_back(&takeRow(endBuilt()));
  for (std::size_t index = first_; index < endBuilt(); ++index) place(*shown_[index - first_], index);
  fillPool();
  updating_ = false;
}

void VirtualList::fillPool() {
  const int span = viewSpanHeight();
  if (span == pooledSpan_) return;
  pooledSpan_ = span;
  const std::vector<std::size_t> needed = layout_.mostOfEachKindWithin(span);
  std::vector<std::size_t> made(kinds_.size(), 0);
  for (std::size_t kind = 0; kind < kinds_.size(); ++kind) made[kind] = spare_[kind].size();
  for (std::size_t index = first_; index < endBuilt(); ++index)
    ++made[static_cast<std::size_t>(layout_.kindOf(index))];
  for (std::size_t kind = 0; kind < kinds_.size(); ++kind)
    for (; made[kind] < needed[kind]; ++made[kind]) spare_[kind].push_back(&makeRow(kind));
}

int VirtualList::viewSpanHeight() const {
  if (scroll_) return static_cast<int>(scroll_->get_vadjustment()->get_page_size()) + 2 * overscan_;
  const Gtk::Widget* window = const_cast<VirtualList*>(this)->get_toplevel();
  return window ? window->get_allocated_height() : 0;
}

Gtk::Widget& VirtualList::takeRow(std::size_t index) {
  const auto kind = static_cast<std::size_t>(layout_.kindOf(index));
  Gtk::Widget* row = nullptr;
  if (!spare_[kind].empty()) {
    row = spare_[kind].back();
    spare_[kind].pop_back();
  } else {
    row = &makeRow(kind);
  }
  bind(*row, index);
  row->set_child_visible(true);
  return *row;
}

// Out of view until bound; the first of its kind is the one measured.
Gtk::Widget& VirtualList::makeRow(std::size_t kind) {
  Gtk::Widget* row = Gtk::manage(kinds_[kind].make());
  children_.push_back(row);
  ++made_;
  row->set_child_visible(false);
  row->set_parent(*this);
  row->show();
  if (!samples_[kind]) samples_[kind] = row;
  return *row;
}

void VirtualList::bind(Gtk::Widget& row, std::size_t index) {
  kinds_[static_cast<std::size_t>(layout_.kindOf(index))].bind(row, index);
  ++bound_;
}

void VirtualList::setAside(Gtk::Widget& row, std::size_t index) {
  row.set_child_visible(false);
  spare_[static_cast<std::size_t>(layout_.kindOf(index))].push_back(&row);
}

void VirtualList::place(Gtk::Widget& row, std::size_t index) {
  const Gtk::Allocation list = get_allocation();
  int minimum = 0, natural = 0;
  row.get_preferred_width(minimum, natural);
  row.get_preferred_height_for_width(list.get_width(), minimum, natural);
  Gtk::Allocation place(list.get_x(), list.get_y() + layout_.top(index), list.get_width(), layout_.height(index));
  row.size_allocate(place);
}

}  // namespace vandrelle
