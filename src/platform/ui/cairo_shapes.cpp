/*
 * Adds the rounded rectangle as one closed sub-path of four quarter arcs, after making both sides
 * positive and clamping the radius.
 */
#include "platform/ui/cairo_shapes.h"

#include <algorithm>
#include <cmath>

namespace vandrelle {

void roundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                      double radius) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
  if (width == 0 || height == 0) return;
  // A negative side spans the other way, as with Cairo's own rectangle.
  if (width < 0) x += width;
  if (height < 0) y += height;
  width = std::abs(width);
  height = std::abs(height);
  // Width 10, height 4 and radius 5 give r = 2, so the two short sides become half circles.
  const double r = std::isfinite(radius) ? std::clamp(radius, 0.0, std::min(width, height) / 2) : 0.0;
  // A new sub-path keeps the first arc from being joined by a line to the current point.
  cr->begin_new_sub_path();
  // Cairo joins each arc to the end of the one before it with a straight edge. With r of 0 the
  // arcs shrink to sharp corners.
  cr->arc(x + width - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + width - r, y + height - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + height - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace vandrelle
