#include "app/screens/net_worth/projection_chart_axis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/net_worth_chart_figures.h"

namespace vandrelle::projections {
namespace {

constexpr double kFlatReach = 1000;
constexpr double kAxisHeadroom = 1.1;
constexpr double kNegativeHeadroom = 0.9;
constexpr int kGridParts = 4;
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kLowest = std::numeric_limits<double>::lowest();
// A position counts as a whole year this close to it, so that steps of a
// fraction add up to one.
constexpr double kWholeTolerance = 1e-9;

double axisTop(double hi) {
  if (hi > 0) return hi * kAxisHeadroom;
  if (hi < 0) return hi * kNegativeHeadroom;
  return kFlatReach;
}

double axisBottom(double lo) {
  if (lo < 0) return lo * kAxisHeadroom;
  if (lo == 0) return -kFlatReach;
  return 0;
}

}  // namespace

ProjectionAxis projectionAxis(const std::vector<ProjectionPoint>& points) {
  double hi = 0;
  double lo = 0;
  bool first = true;
  for (const auto& point : points) {
    for (double value : {point.nominalValue, point.realValue}) {
      if (std::isnan(value)) continue;
      const double finite = std::clamp(value, kLowest, kLargest);  // an overflow counts as the largest
      hi = first ? finite : std::max(hi, finite);
      lo = first ? finite : std::min(lo, finite);
      first = false;
    }
  }
  ProjectionAxis axis{.bottom = std::max(axisBottom(lo), kLowest), .top = std::min(axisTop(hi), kLargest)};
  if (axis.top == axis.bottom) {
    axis.top += kFlatReach;
    axis.bottom -= kFlatReach;
  }
  // In quarters of each end, so a range past the largest double still has a size.
  const double quarter = axis.top / kGridParts - axis.bottom / kGridParts;
  axis.gridStep = quarter > 0 ? quarter : kFlatReach;
  return axis;
}

double yearLabelStep(int years) { return std::max(1.0, networth::niceInterval(years)); }

std::string yearLabel(double position) {
  const double whole = std::round(position);
  if (std::abs(position - whole) > kWholeTolerance) return "";
  return "Y+" + std::to_string(static_cast<long long>(whole));
}

std::vector<std::string> projectionTooltip(const ProjectionPoint& point, const std::string& symbol) {
  return {"Nominal", amountText(symbol, point.nominalValue), "Real", amountText(symbol, point.realValue)};
}

}  // namespace vandrelle::projections
