#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/max_width_frame.h"
#include "app/widgets/segmented_choice.h"

namespace vandrelle {

// A page's tab bar: a box on the raised surface colour with corner radius
// 14, at most kMaxWidth wide and centred, holding equal segments (13 px,
// weight 600). The selected one is filled with `primary`, its label in the
// background colour; the others are transparent with the label in the
// secondary text colour. A narrow window shortens a label rather than widen
// the page. Pressing a segment hands its position to `onSelected`.
//
// The segments are named "<name>_<position>" (SegmentedChoice).
//
// Threads: main loop only.
class PillTabBar : public MaxWidthFrame {
 public:
  static constexpr int kMaxWidth = 600;

  PillTabBar(const std::string& name, const std::vector<std::string>& labels, std::size_t selected,
             std::function<void(std::size_t)> onSelected);

  SegmentedChoice& choice() { return choice_; }

 private:
  // Widgets
  SegmentedChoice choice_;
};

}  // namespace vandrelle
