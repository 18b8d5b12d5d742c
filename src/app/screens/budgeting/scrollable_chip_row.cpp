/*
 * Scrolls a strip of chips sideways between two arrow buttons. An arrow calls scrollBy, which sets
 * from_ and to_ and restarts the FrameAnimator. Each frame of the animator sets the adjustment
 * between from_ and to_ along an ease-out curve. append and clear change the chips, and each then
 * shows the row only while it holds chips.
 */
#include "app/screens/budgeting/scrollable_chip_row.h"
#include "app/widgets/material_icon.h"

#include <algorithm>
#include <cmath>

namespace vandrelle {
namespace {


// Cubic ease-out, fast at first and slow at the end: at progress 0.5 it gives 1 - 0.125 = 0.875 of
// the way.
double easeOut(double progress) { return 1 - std::pow(1 - progress, 3); }

}  // namespace

ScrollableChipRow::ScrollableChipRow(const std::string& name)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2),
      left_(MaterialIcon::kChevronLeft, 18, name + "_left", "Scroll left"),
      right_(MaterialIcon::kChevronRight, 18, name + "_right", "Scroll right"),
      scroll_(*this, kScrollTime, [this](double progress) {
        // from_ and to_ are read on every frame, so a new scrollBy during a run steers the running
        // animation.
        adjustment().set_value(from_ + (to_ - from_) * easeOut(progress));
      }) {
  set_name(name);
  get_style_context()->add_class("chip-row");
  set_size_request(-1, kHeight);
  left_.get_style_context()->add_class("chip-row-arrow");
  right_.get_style_context()->add_class("chip-row-arrow");
  left_.signal_clicked().connect([this] { scrollBy(-kStep); });
  right_.signal_clicked().connect([this] { scrollBy(kStep); });
  // The strip scrolls sideways only; a vertical wheel goes on to the page.
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.set_name(name + "_strip");
  strip_.set_valign(Gtk::ALIGN_CENTER);
  scroller_.add(strip_);
  pack_start(left_, Gtk::PACK_SHRINK);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(right_, Gtk::PACK_SHRINK);
  // show_all makes the arrows and strip visible. set_no_show_all then stops a parent's later
  // show_all from revealing an empty row, and showWhenFilled hides the row while it is empty.
  show_all();
  set_no_show_all(true);
  showWhenFilled();
}

// gtkmm keeps a removed managed widget alive, so the chips are deleted.
ScrollableChipRow::~ScrollableChipRow() { clear(); }

void ScrollableChipRow::append(Gtk::Widget& chip) {
  strip_.pack_start(chip, Gtk::PACK_SHRINK);
  chip.show();
  showWhenFilled();
}

void ScrollableChipRow::clear() {
  // get_children returns a vector by value, so removing chips while looping does not disturb the
  // loop. remove drops the strip's hold, and delete then destroys the chip.
  for (Gtk::Widget* chip : strip_.get_children()) {
    strip_.remove(*chip);
    delete chip;
  }
  showWhenFilled();
}

double ScrollableChipRow::position() const { return scroller_.get_hadjustment()->get_value(); }

void ScrollableChipRow::scrollBy(int pixels) {
  auto& strip = adjustment();
  // The furthest scroll is upper minus the page size, but never below lower: lower 0, upper 900
  // and page 400 give 500.
  const double end = std::max(strip.get_lower(), strip.get_upper() - strip.get_page_size());
  // A second press while one runs goes on from where the first was heading.
  const double start = scroll_.running() ? to_ : strip.get_value();
  // The new animation always starts from where the strip is now, so there is no jump.
  from_ = strip.get_value();
  // Value 400 with nothing running and kStep 200 gives clamp(600, 0, 500) = 500.
  to_ = std::clamp(start + pixels, strip.get_lower(), end);
  scroll_.start();
}

void ScrollableChipRow::showWhenFilled() { set_visible(!empty()); }

}  // namespace vandrelle
