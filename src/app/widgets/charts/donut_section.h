#pragma once

#include <string>

#include "app/config/color.h"

namespace vandrelle {

// One section of a donut ring, in the drawing's own units (logical pixels).
// `radius` is the ring's thickness outside the centre hole; the title sits at
// `titleOffset` times that thickness from the hole's edge along the section's
// middle (below 1 inside the ring, above 1 outside it). Titles inside the
// ring are white; the painter gives those outside it their colour.
struct DonutSection {
  double value = 0;  // the share of the ring; not above 0 draws no section
  Color color;
  double radius = 40;
  std::string title;  // empty: none
  double titleSize = 10;
  int titleWeight = 400;  // as in CSS: 400 regular, 700 bold
  double titleOffset = 0.6;

  bool operator==(const DonutSection&) const = default;
};

}  // namespace vandrelle
