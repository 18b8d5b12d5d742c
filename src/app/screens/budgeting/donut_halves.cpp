/*
 * A two-child container that places its children side by side in equal halves when
 * sideBySide(width) holds, and otherwise stacks them with kGap between the ones that show. Height
 * depends on the width given (height-for-width), and hidden or removed children take no space. It
 * parents both children itself, and on_remove nulls the matching pointer so forall and the size
 * queries skip it afterwards.
 */
#include "app/screens/budgeting/donut_halves.h"

#include <algorithm>

namespace vandrelle {
namespace {

bool shows(const Gtk::Widget* child) { return child && child->get_visible(); }

}  // namespace

DonutHalves::DonutHalves(Gtk::Widget& left, Gtk::Widget& right, int sideBySideFrom)
    : sideBySideFrom_(sideBySideFrom), left_(Gtk::manage(&left)), right_(Gtk::manage(&right)) {
  // It draws into its parent's window and has none of its own.
  set_has_window(false);
  set_redraw_on_allocate(false);
  left_->set_parent(*this);
  right_->set_parent(*this);
}

DonutHalves::~DonutHalves() {
  // Children go with the C object; forget them first so no callback sees them.
  if (left_) remove(*left_);
  if (right_) remove(*right_);
}

void DonutHalves::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the child it is given.
  Gtk::Widget* children[] = {left_, right_};
  for (Gtk::Widget* child : children)
    if (child) callback(child->gobj(), data);
}

void DonutHalves::on_remove(Gtk::Widget* child) {
  // Widgets other than the two halves are ignored.
  if (child != left_ && child != right_) return;
  child->unparent();
  (child == left_ ? left_ : right_) = nullptr;
  queue_resize();
}

Gtk::SizeRequestMode DonutHalves::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// The reported widths are the widest visible child's, not a sum, even when the halves sit side by
// side.
void DonutHalves::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  for (const Gtk::Widget* child : {left_, right_}) {
    if (!shows(child)) continue;
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    minimum = std::max(minimum, childMinimum);
    natural = std::max(natural, childNatural);
  }
}

int DonutHalves::heightAt(const Gtk::Widget* child, int width) {
  if (!shows(child)) return 0;
  int minimum = 0, natural = 0;
  child->get_preferred_height_for_width(width, minimum, natural);
  return natural;
}

void DonutHalves::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  if (sideBySide(width)) {
    // Each half is (width − kGap) / 2, rounded down, and 0 when the width is smaller than the gap.
    const int half = std::max(0, (width - kGap) / 2);
    // Both halves get the taller child's natural height, and minimum equals natural.
    minimum = natural = std::max(heightAt(left_, half), heightAt(right_, half));
    return;
  }
  const bool both = shows(left_) && shows(right_);
  // Stacked, the heights add, with a single gap only when both children show.
  minimum = natural = heightAt(left_, width) + heightAt(right_, width) + (both ? kGap : 0);
}

void DonutHalves::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0, naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // Without a width, the height is taken at the minimum width.
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

// The width does not depend on the height offered.
void DonutHalves::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void DonutHalves::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const int width = allocation.get_width();
  const int x = allocation.get_x();
  const int y = allocation.get_y();
  if (sideBySide(width)) {
    const int half = std::max(0, (width - kGap) / 2);
    // Both halves get the same height, so their tops and bottoms line up.
    const int height = std::max(heightAt(left_, half), heightAt(right_, half));
    if (shows(left_)) {
      Gtk::Allocation place(x, y, half, height);
      left_->size_allocate(place);
    }
    if (shows(right_)) {
      Gtk::Allocation place(x + half + kGap, y, half, height);
      right_->size_allocate(place);
    }
    return;
  }
  int top = y;
  for (Gtk::Widget* child : {left_, right_}) {
    if (!shows(child)) continue;
    Gtk::Allocation place(x, top, width, heightAt(child, width));
    child->size_allocate(place);
    // Each stacked child starts one gap below the previous one; the gap after the last child is
    // not used.
    top += place.get_height() + kGap;
  }
}

}  // namespace vandrelle
