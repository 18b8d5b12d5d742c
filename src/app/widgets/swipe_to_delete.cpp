/*
 * Moves a child row sideways under a primary-button drag and paints a delete backdrop in the space
 * it leaves. onDragUpdate judges once, past the slop, whether the drag is a sideways swipe towards
 * the start edge, then passes the offset to moveTo. on_size_allocate shifts the child by that
 * offset, and on_draw paints the backdrop beneath it. onDragEnd either marks the row swiped and
 * runs the callback, or hands the offset to restore, whose animator walks it back to zero.
 */
#include "app/widgets/swipe_to_delete.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/theme_host.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

// Pixels the pointer must travel before its direction is judged; shorter moves stay taps for the
// row's buttons.
constexpr double kDragSlop = 8;
constexpr std::chrono::milliseconds kSlideBack{200};

}  // namespace

// The slide-back maps progress 0 to 1 linearly from returnFrom_ down to zero: from 100 px,
// progress 0.25 gives 75 px.
SwipeToDelete::SwipeToDelete(Gtk::Widget& child, std::function<void()> onSwiped)
    : onSwiped_(std::move(onSwiped)),
      drag_(Gtk::GestureDrag::create(*this)),
      slideBack_(*this, kSlideBack, [this](double progress) { moveTo(returnFrom_ * (1 - progress)); }) {
  set_visible_window(false);
  add(*Gtk::manage(&child));
  drag_->set_button(GDK_BUTTON_PRIMARY);
  // Seen before the row's buttons, which lose the press once the swipe takes it.
  drag_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  drag_->signal_drag_update().connect(sigc::mem_fun(*this, &SwipeToDelete::onDragUpdate));
  drag_->signal_drag_end().connect(sigc::mem_fun(*this, &SwipeToDelete::onDragEnd));
}

double SwipeToDelete::towardsStart(double dx) const {
  return get_direction() == Gtk::TEXT_DIR_RTL ? dx : -dx;
}

void SwipeToDelete::onDragUpdate(double dx, double dy) {
  if (swiped_) return;
  if (!dragging_) {
    if (std::hypot(dx, dy) < kDragSlop) return;
    // A drag that is mostly vertical or heads towards the end edge is denied, leaving the press to
    // the scroller and the buttons; equal dx and dy counts as vertical.
    if (std::abs(dy) >= std::abs(dx) || towardsStart(dx) <= 0) {
      drag_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    dragging_ = true;
    // A new swipe takes over from a running slide-back, so the two do not both write offset_.
    slideBack_.stop();
    drag_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  }
  // The offset stays between 0 and the row's width, so the row never moves towards the end edge or
  // past its own width.
  moveTo(std::clamp(towardsStart(dx), 0.0, static_cast<double>(get_allocated_width())));
}

void SwipeToDelete::onDragEnd(double, double) {
  if (!dragging_) return;
  dragging_ = false;
  // With width 300, a release at 120 px or more (0.4 × 300) completes the swipe; swiped_ then
  // makes later updates return early until restore clears it.
  if (offset_ >= kThreshold * get_allocated_width()) {
    swiped_ = true;
    if (onSwiped_) onSwiped_();
    return;
  }
  restore();
}

void SwipeToDelete::restore() {
  swiped_ = false;
  returnFrom_ = offset_;
  slideBack_.start();
}

void SwipeToDelete::moveTo(double offset) {
  offset_ = offset;
  queue_allocate();
  queue_draw();
}

void SwipeToDelete::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  Gtk::Allocation moved = allocation;
  const int shift = static_cast<int>(std::lround(offset_));
  // In right-to-left layouts the start edge is on the right, so the child moves to larger x.
  moved.set_x(allocation.get_x() + (get_direction() == Gtk::TEXT_DIR_RTL ? shift : -shift));
  child->size_allocate(moved);
}

bool SwipeToDelete::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  cr->save();
  cr->rectangle(0, 0, width, height);
  // The clip keeps the shifted child, partly outside the box, from drawing beyond it.
  cr->clip();
  if (offset_ > 0) {
    roundedRectangle(cr, 0, 0, width, height, kCornerRadius);
    setSource(cr, ThemeHost::instance().colors().danger);
    cr->fill();
    auto icon = create_pango_layout(MaterialIcon::glyph(MaterialIcon::kDelete));
    Pango::FontDescription font("Material Icons");
    font.set_absolute_size(kIconSize * PANGO_SCALE);
    icon->set_font_description(font);
    const int iconWidth = pixelWidth(icon);
    const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
    // The bin sits at the end edge, the part of the row uncovered first.
    cr->move_to(rtl ? kIconInset : width - kIconInset - iconWidth, (height - pixelHeight(icon)) / 2.0);
    cr->set_source_rgb(1, 1, 1);
    icon->show_in_cairo_context(cr);
  }
  Gtk::EventBox::on_draw(cr);
  cr->restore();
  return true;
}

}  // namespace vandrelle
