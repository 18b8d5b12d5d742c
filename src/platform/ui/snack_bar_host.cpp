/*
 * Reveals queued snack bars one at a time in a sliding revealer. show enqueues a bar and starts it
 * when none is current. A timeout or dismissCurrent starts the hide, and the end of the hide
 * clears the current bar and shows the next. The bottom margin is the inset plus the current bar's
 * lift.
 */
#include "platform/ui/snack_bar_host.h"

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

namespace vandrelle {
namespace {

constexpr unsigned kSlideMs = 200;

const char* toneClass(SnackBarTone tone) {
  switch (tone) {
    case SnackBarTone::done:
      return "tone-done";
    case SnackBarTone::nothingToDo:
      return "tone-nothing-to-do";
    case SnackBarTone::failed:
      return "tone-failed";
    case SnackBarTone::neutral:
      break;
  }
  // Neutral gets no tone class.
  return nullptr;
}

}  // namespace

SnackBarHost::SnackBarHost() {
  set_name("snack_bar_host");
  set_valign(Gtk::ALIGN_END);
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(kSlideMs);
  bar_.set_name("snack_bar");
  bar_.get_style_context()->add_class("snack-bar");
  message_.set_name("snack_bar_message");
  message_.set_xalign(0);
  message_.set_line_wrap(true);
  bar_.pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  add(bar_);
  bar_.show_all();
  // This fires when a slide ends either way; only the end of a hide, with no reveal requested,
  // finishes the bar.
  property_child_revealed().signal_changed().connect([this] {
    if (!get_child_revealed() && !get_reveal_child()) onHidden();
  });
}

void SnackBarHost::show(SnackBar snackBar) {
  queue_.push_back(std::move(snackBar));
  if (!current_) showNext();
}

void SnackBarHost::setBottomInset(int height) {
  bottomInset_ = height;
  // For example, an inset of 56 with a bar lifted 80 gives a margin of 136, and 56 with no bar.
  set_margin_bottom(bottomInset_ + (current_ ? current_->lift : 0));
}

void SnackBarHost::dismissCurrent() {
  if (current_) onShownLongEnough();
}

void SnackBarHost::showNext() {
  if (queue_.empty()) return;
  current_ = std::move(queue_.front());
  queue_.pop_front();

  auto style = bar_.get_style_context();
  // The one bar widget is reused, so the previous message's classes go first.
  for (const char* name : {"floating", "tone-done", "tone-nothing-to-do", "tone-failed"}) style->remove_class(name);
  if (current_->style == SnackBarStyle::floating) style->add_class("floating");
  if (const char* tone = toneClass(current_->tone)) style->add_class(tone);
  message_.set_text(current_->message);
  set_margin_bottom(bottomInset_ + current_->lift);

  set_reveal_child(true);
  auto elapsed = [this] {
    onShownLongEnough();
    return false;
  };
  // Tracked, so that the timer ends with the host.
  timer_ = Glib::signal_timeout().connect(sigc::track_obj(elapsed, *this),
                                          static_cast<unsigned>(current_->duration.count()));
}

void SnackBarHost::onShownLongEnough() {
  timer_.disconnect();
  set_reveal_child(false);
  // Without animations (or when never revealed) the revealer may not report
  // the end of the slide; finish at once then.
  if (!get_child_revealed()) onHidden();
}

void SnackBarHost::onHidden() {
  // With nothing current it returns, so a hide reported twice starts only one next bar.
  if (!current_) return;
  current_.reset();
  showNext();
}

}  // namespace vandrelle
