#pragma once

#include <string>

namespace vandrelle {

// A progress of 0 to 1 as the progress widgets take it: clamped to 0..1, a
// value that is not a number as 0.
double clampedProgress(double progress);

// "25%": the clamped progress × 100 with no decimals, halves away from zero.
std::string progressPercentText(double progress);

}  // namespace vandrelle
