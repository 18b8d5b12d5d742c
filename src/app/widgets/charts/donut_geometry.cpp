#include "app/widgets/charts/donut_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vandrelle {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// A value past the finite doubles counts as the largest one.
double drawnValue(const DonutSection& section) { return std::min(section.value, std::numeric_limits<double>::max()); }

// The values above 0 are shared out in units of the largest of them, so a
// sum of huge values never overflows.
double largestValue(const std::vector<DonutSection>& sections) {
  double largest = 0;
  for (const auto& section : sections)
    if (section.value > 0) largest = std::max(largest, drawnValue(section));
  return largest;
}

double positiveTotal(const std::vector<DonutSection>& sections, double unit) {
  double total = 0;
  for (const auto& section : sections) {
    if (section.value > 0) total += drawnValue(section) / unit;
  }
  return total;
}

// Whether the point lies within `halfWidth` of the radius (the ray from the
// centre) at `angle`. In y-down coordinates that ray runs along
// (sin a, -cos a) and its normal is (cos a, sin a).
bool nearRadius(double dx, double dy, double angle, double halfWidth) {
  const double along = dx * std::sin(angle) - dy * std::cos(angle);
  const double across = dx * std::cos(angle) + dy * std::sin(angle);
  return along > 0 && std::abs(across) < halfWidth;
}

bool carriesGaps(const DonutArc& arc) {
  const double edge = arc.inner > kDonutGap / 2 ? arc.inner : arc.outer;
  return (arc.end - arc.start) * edge >= kNarrowestGapped;
}

// A gap between each two drawn neighbours (the last and the first too) when
// both have room for it.
void placeGaps(std::vector<DonutArc>& arcs) {
  std::vector<DonutArc*> drawn;
  for (auto& arc : arcs)
    if (!arc.empty()) drawn.push_back(&arc);
  if (drawn.size() < 2) return;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    DonutArc& before = *drawn[i];
    DonutArc& after = *drawn[(i + 1) % drawn.size()];
    const bool gap = carriesGaps(before) && carriesGaps(after);
    before.gapAfter = gap;
    after.gapBefore = gap;
  }
}

}  // namespace

double clockwiseAngle(double dx, double dy) {
  double angle = std::atan2(dx, -dy);
  if (angle < 0) angle += kFullTurn;
  return angle;
}

std::vector<DonutArc> donutArcs(const std::vector<DonutSection>& sections, double holeRadius) {
  std::vector<DonutArc> arcs;
  arcs.reserve(sections.size());
  const double unit = largestValue(sections);
  const double total = unit > 0 ? positiveTotal(sections, unit) : 0;
  int drawn = 0;
  double angle = 0;
  for (const auto& section : sections) {
    DonutArc arc{.start = angle, .end = angle, .inner = holeRadius, .outer = holeRadius + section.radius};
    if (total > 0 && section.value > 0) {
      arc.end = angle + drawnValue(section) / unit / total * kFullTurn;
      angle = arc.end;
      ++drawn;
    }
    arcs.push_back(arc);
  }
  if (drawn == 1) {
    for (auto& arc : arcs) arc.wholeRing = !arc.empty();
  }
  placeGaps(arcs);
  return arcs;
}

int donutSectionAt(const std::vector<DonutArc>& arcs, double dx, double dy) {
  const double distance = std::hypot(dx, dy);
  const double angle = clockwiseAngle(dx, dy);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const DonutArc& arc = arcs[i];
    if (arc.empty() || angle < arc.start || angle >= arc.end) continue;
    if (distance < arc.inner || distance > arc.outer) return -1;
    const double halfGap = kDonutGap / 2;
    if ((arc.gapBefore && nearRadius(dx, dy, arc.start, halfGap)) || (arc.gapAfter && nearRadius(dx, dy, arc.end, halfGap)))
      return -1;
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vandrelle
