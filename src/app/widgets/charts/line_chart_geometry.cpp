#include "app/widgets/charts/line_chart_geometry.h"

#include <cmath>

namespace vandrelle {
namespace {

double share(double value, double min, double max) { return max == min ? 0.5 : (value - min) / (max - min); }

ChartPoint plus(ChartPoint a, ChartPoint b) { return {a.x + b.x, a.y + b.y}; }
ChartPoint minus(ChartPoint a, ChartPoint b) { return {a.x - b.x, a.y - b.y}; }
ChartPoint scaled(ChartPoint a, double factor) { return {a.x * factor, a.y * factor}; }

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
  auto tangent = [&](std::size_t i) {
    const ChartPoint& before = points[i == 0 ? 0 : i - 1];
    const ChartPoint& after = points[i == last ? last : i + 1];
    return scaled(minus(after, before), smoothness / 2);
  };
  for (std::size_t i = 1; i <= last; ++i) {
    segments.push_back({plus(points[i - 1], tangent(i - 1)), minus(points[i], tangent(i)), points[i]});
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

std::vector<double> multiplesWithin(double min, double max, double step) {
  std::vector<double> values;
  if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max)) return values;
  // Counted from an integer multiple, so steps add no rounding drift.
  for (double k = std::ceil(min / step); k * step <= max; ++k) values.push_back(k * step);
  return values;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

ChartPoint lerp(ChartPoint a, ChartPoint b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

ChartBounds lerp(const ChartBounds& a, const ChartBounds& b, double t) {
  return {lerp(a.minX, b.minX, t), lerp(a.maxX, b.maxX, t), lerp(a.minY, b.minY, t), lerp(a.maxY, b.maxY, t)};
}

}  // namespace vandrelle
