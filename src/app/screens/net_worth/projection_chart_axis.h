#pragma once

#include <string>
#include <vector>

#include "app/services/planning/projection_point.h"

namespace vandrelle::projections {

// How the projected chart lays its values and years out, and what its
// labels and tooltip say. No GTK.
//
// Threads: any.

// The value axis over both lines: the top is the highest value × 1.1 (× 0.9
// when it is below 0, 1000 when it is 0); the bottom the lowest × 1.1 when
// it is below 0, -1000 when it is 0, else 0; a range of no height is widened
// by 1000 both ways. Grid lines go every quarter of the range, or every 1000
// when that is not above 0. Values past the finite doubles count as the
// largest, values that are not numbers not at all, so the axis is finite.
struct ProjectionAxis {
  double bottom = 0;
  double top = 0;
  double gridStep = 0;
};
ProjectionAxis projectionAxis(const std::vector<ProjectionPoint>& points);

// Every how many years a year label goes: about a fifth of the span, rounded
// to 1, 2 or 5 times a power of ten, and never below 1.
double yearLabelStep(int years);
// "Y+0", "Y+5", ... at a whole year; nothing between years.
std::string yearLabel(double position);

// The tooltip at one year: "Nominal" and "Real", each above the symbol and
// its value with no decimals.
std::vector<std::string> projectionTooltip(const ProjectionPoint& point, const std::string& symbol);

}  // namespace vandrelle::projections
