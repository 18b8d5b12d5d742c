#pragma once

#include <cstddef>
#include <vector>

namespace vandrelle {

// The plane of a line chart: data points, the ranges of both axes, the
// rectangle they are drawn into, and the curve through the points. No GTK.
//
// Threads: any.
struct ChartPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ChartPoint&) const = default;
};

struct ChartBounds {
  double minX = 0;
  double maxX = 1;
  double minY = 0;
  double maxY = 1;
  bool operator==(const ChartBounds&) const = default;
};

struct PlotArea {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// Pixel positions of data values; larger values lie higher. An axis whose
// range is empty puts every value in its middle.
double pixelX(double x, const ChartBounds& bounds, const PlotArea& area);
double pixelY(double y, const ChartBounds& bounds, const PlotArea& area);
ChartPoint toPixel(ChartPoint point, const ChartBounds& bounds, const PlotArea& area);

// One piece of a path: a cubic Bézier curve from the end of the piece before.
struct CubicSegment {
  ChartPoint control1;
  ChartPoint control2;
  ChartPoint end;
};

// The pieces from the first of `points` (in ascending x) through every other
// one: a monotone curve, so no drawn point lies outside the values of the
// two points it runs between. Each point's handle reaches half the x
// distance of its two neighbours (the first and last point using themselves
// for the missing one) scaled by `smoothness`, within the piece; 0 gives
// straight segments. Its slope is the neighbours' secant where the values
// rise or fall through it, flat at a peak, a trough or a plateau, and
// lowered where it would overshoot (Fritsch and Carlson).
std::vector<CubicSegment> curveThrough(const std::vector<ChartPoint>& points, double smoothness);

// The index of the point whose x is nearest `x` (the earlier of two equally
// near), or -1 for no points.
int nearestByX(const std::vector<ChartPoint>& points, double x);

// The multiples of `step` from `min` to `max`, both included, in ascending
// order (none for a step that is not positive and finite or a range that is
// not finite): where grid lines and labels go. When more than `most` lie
// within, only the multiples of the first of step × 2, 5, 10, 20, 50, ...
// that leaves at most `most`; multiples that a double cannot tell apart
// count once. So no range, however wide or narrow, makes more than `most`.
inline constexpr std::size_t kMostMultiples = 64;
std::vector<double> multiplesWithin(double min, double max, double step, std::size_t most = kMostMultiples);

// `a` moved towards `b` by `t`.
double lerp(double a, double b, double t);
ChartPoint lerp(ChartPoint a, ChartPoint b, double t);
ChartBounds lerp(const ChartBounds& a, const ChartBounds& b, double t);

}  // namespace vandrelle
