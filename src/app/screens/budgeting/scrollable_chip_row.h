#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/widgets/frame_animator.h"
#include "app/widgets/icon_button.h"

namespace vandrelle {

// A row kHeight high of a left arrow, a strip of chips that scrolls
// sideways, and a right arrow. An arrow scrolls the strip kStep pixels
// towards its side, held between the strip's two ends, over kScrollTime
// with an ease-out curve. A row without chips takes no space.
//
// Named `name`; the strip "<name>_strip", the arrows "<name>_left" and
// "<name>_right" ("Scroll left", "Scroll right").
//
// Threads: main loop only.
class ScrollableChipRow : public Gtk::Box {
 public:
  static constexpr int kHeight = 34;
  static constexpr int kStep = 200;
  static constexpr std::chrono::milliseconds kScrollTime{300};

  explicit ScrollableChipRow(const std::string& name);
  ~ScrollableChipRow() override;

  // Appends managed `chip` to the strip.
  void append(Gtk::Widget& chip);
  // Drops every chip.
  void clear();
  bool empty() const { return strip_.get_children().empty(); }
  std::vector<Gtk::Widget*> chips() { return strip_.get_children(); }

  // Where the strip is scrolled to, and where an arrow's scroll is heading.
  double position() const;
  double target() const { return to_; }
  Gtk::Adjustment& adjustment() { return *scroller_.get_hadjustment().get(); }

  // The arrows' scroll: by `pixels` (negative to the left), animated.
  void scrollBy(int pixels);

 private:
  void showWhenFilled();

  IconButton left_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box strip_{Gtk::ORIENTATION_HORIZONTAL, 8};
  IconButton right_;
  double from_ = 0;
  double to_ = 0;
  FrameAnimator scroll_;
};

}  // namespace vandrelle
