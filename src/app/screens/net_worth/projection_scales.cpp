/*
 * Converts between slider positions and values for the two non-linear projection tracks. Each pair
 * is an inverse, so a typed value puts the slider where dragging to that value would.
 */
#include "app/screens/net_worth/projection_scales.h"

#include <algorithm>
#include <cmath>

namespace vandrelle::projections {
namespace {

constexpr double kReturnFloor = -50;
constexpr double kReturnCeiling = 50;
// Where the middle piece of the return track begins and ends.
constexpr double kLowKnee = 0.2;
constexpr double kHighKnee = 0.8;
constexpr double kHighKneePercent = 20;

}  // namespace

double contribValueFromSlider(double position) {
  const double c = std::clamp(position, 0.0, 1.0);
  return kAmountTrackTop * c * c * c;
}

double contribSliderFromValue(double amount) {
  // The negated comparison also sends NaN to 0.
  if (!(amount > 0)) return 0;
  const double share = amount / kAmountTrackTop;
  // Amounts at or above the top pin to the end, so 60,000 gives 1, while 6,250 is a share of 0.125
  // and gives 0.5.
  if (share >= 1) return 1;
  return std::clamp(std::cbrt(share), 0.0, 1.0);
}

double returnValueFromSlider(double position) {
  const double p = std::clamp(position, 0.0, 1.0);
  // Position 0.1 gives 0.5 × 50 − 50 = −25 %.
  if (p <= kLowKnee) return p / kLowKnee * -kReturnFloor + kReturnFloor;
  if (p > kHighKnee) return (p - kHighKnee) / (1 - kHighKnee) * (kReturnCeiling - kHighKneePercent) + kHighKneePercent;
  // Position 0.5 gives 0.3 / 0.6 × 20 = 10 %.
  return (p - kLowKnee) / (kHighKnee - kLowKnee) * kHighKneePercent;
}

double returnSliderFromValue(double percent) {
  const double v = std::clamp(percent, kReturnFloor, kReturnCeiling);
  // The pieces meet the forward ones at the knees: 0 % maps to 0.2, 20 % to 0.8, and 5 % to 5 / 20
  // × 0.6 + 0.2 = 0.35.
  if (v <= 0) return (v - kReturnFloor) * kLowKnee / -kReturnFloor;
  if (v > kHighKneePercent) return (v - kHighKneePercent) / (kReturnCeiling - kHighKneePercent) * (1 - kHighKnee) + kHighKnee;
  return v / kHighKneePercent * (kHighKnee - kLowKnee) + kLowKnee;
}

}  // namespace vandrelle::projections
