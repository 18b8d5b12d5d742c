/*
 * Turns a progress value into the 0..1 fraction and the whole-percent text that the progress
 * widgets display.
 */
#include "app/widgets/progress_share.h"

#include <algorithm>
#include <cmath>

#include "platform/format/fixed_decimals.h"

namespace vandrelle {

double clampedProgress(double progress) { return std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0); }

std::string progressPercentText(double progress) { return formatFixed(clampedProgress(progress) * 100, 0) + "%"; }

}  // namespace vandrelle
