#include "app/widgets/charts/line_chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vandrelle {
namespace {

double share(double value, double min, double max) { return max == min ? 0.5 : (value - min) / (max - min); }

// How many multiples of `step` lie from `min` to `max`; infinity when a
// double cannot count them.
double multipleCount(double min, double max, double step) {
  const double first = std::ceil(min / step);
  const double last = std::floor(max / step);
  if (!std::isfinite(first) || !std::isfinite(last)) return std::numeric_limits<double>::infinity();
  return last < first ? 0 : last - first + 1;
}

// The slope of each piece; 0 for a piece of no width.
double secant(const ChartPoint& a, const ChartPoint& b) { return b.x > a.x ? (b.y - a.y) / (b.x - a.x) : 0; }

// Fritsch and Carlson's tangents: a point's slope is its neighbours' secant,
// 0 at a peak, a trough or beside a flat piece, and each piece's two slopes
// are scaled down together until the piece cannot overshoot.
std::vector<double> monotoneSlopes(const std::vector<ChartPoint>& points) {
  const std::size_t last = points.size() - 1;
  std::vector<double> slopes(points.size());
  slopes[0] = secant(points[0], points[1]);
  slopes[last] = secant(points[last - 1], points[last]);
  for (std::size_t i = 1; i < last; ++i) {
    const double before = secant(points[i - 1], points[i]);
    const double after = secant(points[i], points[i + 1]);
    slopes[i] = before * after > 0 ? secant(points[i - 1], points[i + 1]) : 0;
  }
  constexpr double kMostRatio = 3;
  for (std::size_t i = 0; i < last; ++i) {
    const double piece = secant(points[i], points[i + 1]);
    if (piece == 0) {
      slopes[i] = slopes[i + 1] = 0;
      continue;
    }
    const double alpha = slopes[i] / piece;
    const double beta = slopes[i + 1] / piece;
    const double size = std::hypot(alpha, beta);
    if (size > kMostRatio) {
      slopes[i] = kMostRatio / size * alpha * piece;
      slopes[i + 1] = kMostRatio / size * beta * piece;
    }
  }
  return slopes;
}

}  // namespace

double pixelX(double x, const ChartBounds& bounds, const PlotArea& area) {
  return area.left + share(x, bounds.minX, bounds.maxX) * area.width;
}

double pixelY(double y, const ChartBounds& bounds, const PlotArea& area) {
  return area.bottom() - share(y, bounds.minY, bounds.maxY) * area.height;
}

ChartPoint toPixel(ChartPoint point, const ChartBounds& bounds, const PlotArea& area) {
  return {pixelX(point.x, bounds, area), pixelY(point.y, bounds, area)};
}

std::vector<CubicSegment> curveThrough(const std::vector<ChartPoint>& points, double smoothness) {
  std::vector<CubicSegment> segments;
  if (points.size() < 2) return segments;
  const std::size_t last = points.size() - 1;
  const std::vector<double> slopes = monotoneSlopes(points);
  // How far along x a point's handle reaches: half its neighbours' distance
  // scaled, as the smooth look has it, but never past the piece.
  auto reach = [&](std::size_t i, double width) {
    const double span = points[i == last ? last : i + 1].x - points[i == 0 ? 0 : i - 1].x;
    return std::clamp(span * smoothness / 2, 0.0, std::max(0.0, width));
  };
  for (std::size_t i = 1; i <= last; ++i) {
    const ChartPoint& from = points[i - 1];
    const ChartPoint& to = points[i];
    const double width = to.x - from.x;
    const double low = std::min(from.y, to.y);
    const double high = std::max(from.y, to.y);
    const double out = reach(i - 1, width);
    const double in = reach(i, width);
    // Handles inside the piece's own values keep the whole piece inside
    // them: a Bézier curve lies within its control points' hull.
    segments.push_back({{from.x + out, std::clamp(from.y + slopes[i - 1] * out, low, high)},
                        {to.x - in, std::clamp(to.y - slopes[i] * in, low, high)},
                        to});
  }
  return segments;
}

int nearestByX(const std::vector<ChartPoint>& points, double x) {
  int nearest = -1;
  double distance = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = std::abs(points[i].x - x);
    if (nearest < 0 || d < distance) {
      nearest = static_cast<int>(i);
      distance = d;
    }
  }
  return nearest;
}

std::vector<double> multiplesWithin(double min, double max, double step, std::size_t most) {
  std::vector<double> values;
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max) || most == 0) return values;
  // Widen by 2, 2.5 and 2 in turn: 2, 5, 10, 20, ... times the step, each a
  // whole multiple of it, so the coarser lines still fall on the step's.
  constexpr double kWidenings[] = {2, 2.5, 2};
  for (std::size_t i = 0; multipleCount(min, max, step) > static_cast<double>(most); ++i) {
    step *= kWidenings[i % 3];
    if (!std::isfinite(step)) return values;
  }
  const double count = multipleCount(min, max, step);
  double k = std::ceil(min / step);
  // Counted from an integer multiple, so steps add no rounding drift; past
  // 2^53 a double cannot count on, and the count bounds the loop anyway.
  for (double n = 0; n <= count && k * step <= max; ++n, ++k) {
    const double value = k * step;
    if (value >= min && (values.empty() || value > values.back())) values.push_back(value);
  }
  return values;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

ChartPoint lerp(ChartPoint a, ChartPoint b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

ChartBounds lerp(const ChartBounds& a, const ChartBounds& b, double t) {
  return {lerp(a.minX, b.minX, t), lerp(a.maxX, b.maxX, t), lerp(a.minY, b.minY, t), lerp(a.maxY, b.maxY, t)};
}

}  // namespace vandrelle
