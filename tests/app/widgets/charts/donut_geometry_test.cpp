/*
 * Tests the donut's geometry. donutArcs gives each section an angular span by its share of the
 * positive total, and radial bounds measured from the hole radius. donutSectionAt maps a point
 * relative to the centre back to a section index, or -1 for none. Points are written as polar
 * pairs and turned into x = d·sin a, y = -d·cos a, so angle 0 points up.
 */
#include "app/widgets/charts/donut_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

// Each section's radius below is its thickness, so a radius of 40 puts the ring between 40 and 80
// from the centre.
constexpr double kHole = 40;

// A point at `distance` from the centre, `angle` clockwise from 12 o'clock.
struct Polar {
  double angle;
  double distance;
};

int sectionAt(const std::vector<DonutSection>& sections, Polar point) {
  return donutSectionAt(donutArcs(sections, kHole), point.distance * std::sin(point.angle),
                        -point.distance * std::cos(point.angle));
}

// Values 3 and 1 take 3/4 and 1/4 of the circle: 3 / 4 × 2π = 1.5π, which is where the second arc
// starts.
std::vector<DonutSection> threeAndOne(double firstRadius = 40) {
  return {{.value = 3, .radius = firstRadius}, {.value = 1, .radius = 40}};
}

TEST(DonutGeometry, SectionsRunClockwiseFromTwelveByShare) {
  const auto arcs = donutArcs(threeAndOne(), kHole);
  ASSERT_EQ(2u, arcs.size());
  EXPECT_DOUBLE_EQ(0, arcs[0].start);
  EXPECT_DOUBLE_EQ(1.5 * std::numbers::pi, arcs[0].end);
  EXPECT_DOUBLE_EQ(1.5 * std::numbers::pi, arcs[1].start);
  EXPECT_DOUBLE_EQ(2 * std::numbers::pi, arcs[1].end);
  EXPECT_DOUBLE_EQ(kHole, arcs[1].inner);
  EXPECT_DOUBLE_EQ(kHole + 40, arcs[1].outer);
}

TEST(DonutGeometry, HitTestOfThreeAndOne) {
  // A gap of 2 between sections: a point 0.5 from the border line is in it,
  // one 1.5 from it is on the section.
  const double nearBorder = 0.5 / 60;
  // Dividing by the sampling distance of 60 turns these lengths into angles, so each angle spans
  // an arc of 0.5 or 1.5 at radius 60.
  const double pastGap = 1.5 / 60;
  struct Case {
    const char* where;
    Polar point;
    int expected;
  };
  // Distances 41 and 79 lie just inside the ring's span of 40 to 80, 20 lies in the hole and 85
  // lies beyond the ring.
  const Case cases[] = {
      {"middle of the first section's ring", {0.75 * std::numbers::pi, 60}, 0},
      {"middle of the second section's ring", {1.75 * std::numbers::pi, 60}, 1},
      {"first section just inside the hole's edge", {0.75 * std::numbers::pi, 41}, 0},
      {"first section just inside its outer edge", {0.75 * std::numbers::pi, 79}, 0},
      {"in the hole", {0.75 * std::numbers::pi, 20}, -1},
      {"the centre", {0, 0}, -1},
      {"past the outer edge", {0.75 * std::numbers::pi, 85}, -1},
      {"on the gap at 12 o'clock", {nearBorder, 60}, -1},
      {"on the gap at 12 o'clock, other side", {2 * std::numbers::pi - nearBorder, 60}, -1},
      {"on the gap at 9 o'clock", {1.5 * std::numbers::pi - nearBorder, 60}, -1},
      {"just past the gap at 12 o'clock", {pastGap, 60}, 0},
      {"just past the gap at 9 o'clock", {1.5 * std::numbers::pi + pastGap, 60}, 1},
      {"below the centre, far from every gap line's ray", {std::numbers::pi, 60}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, sectionAt(threeAndOne(), c.point)) << c.where;
}

TEST(DonutGeometry, TouchedSectionAnswersUpToItsLargerRadius) {
  // A radius of 48 moves the first section's outer edge to 88, so 86 hits and 89 misses, while the
  // second section still ends at 80.
  const auto enlarged = threeAndOne(48);
  EXPECT_EQ(0, sectionAt(enlarged, {0.75 * std::numbers::pi, 86}));
  EXPECT_EQ(-1, sectionAt(enlarged, {0.75 * std::numbers::pi, 89}));
  EXPECT_EQ(-1, sectionAt(enlarged, {1.75 * std::numbers::pi, 86})) << "the other section keeps its radius";
}

TEST(DonutGeometry, TotalNotAboveZeroHasNoSections) {
  // The ring shares the values above 0; with none there is no ring at all.
  for (const auto& values : {std::vector<double>{0, 0}, {-5, 0}, {-1}, {}}) {
    std::vector<DonutSection> sections;
    for (double value : values) sections.push_back({.value = value});
    for (const auto& arc : donutArcs(sections, kHole)) EXPECT_TRUE(arc.empty());
    for (double angle = 0; angle < 2 * std::numbers::pi; angle += 0.3) EXPECT_EQ(-1, sectionAt(sections, {angle, 60}));
  }
}

TEST(DonutGeometry, HugeValuesShareTheRingAsSmallOnesDo) {
  // Adding two of the largest doubles overflows to infinity, yet each of these pairs must still
  // split the ring at π.
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::vector<double> values;
  } cases[] = {
      {"two of the largest double", {kLargest, kLargest}},
      {"1e300 beside 1e300", {1e300, 1e300}},
      {"an overflowed value beside the largest double", {kInfinity, kLargest}},
  };
  for (const auto& c : cases) {
    std::vector<DonutSection> sections;
    for (double value : c.values) sections.push_back({.value = value});
    const auto arcs = donutArcs(sections, kHole);
    ASSERT_EQ(2u, arcs.size()) << c.what;
    EXPECT_NEAR(std::numbers::pi, arcs[0].end, 1e-9) << c.what << ": half the ring each";
    EXPECT_NEAR(2 * std::numbers::pi, arcs[1].end, 1e-9) << c.what;
  }
  // A NaN value draws nothing, and the other section becomes the whole ring.
  std::vector<DonutSection> withNan{{.value = std::nan("")}, {.value = 1}};
  const auto arcs = donutArcs(withNan, kHole);
  EXPECT_TRUE(arcs[0].empty()) << "not a number draws nothing";
  EXPECT_TRUE(arcs[1].wholeRing);
}

TEST(DonutGeometry, SectionNotAboveZeroGetsNoSweep) {
  // Only the middle value is positive, so it takes the whole ring without a gap, and points at
  // both 12 and 6 o'clock hit it.
  const std::vector<DonutSection> sections{{.value = -5}, {.value = 2}, {.value = 0}};
  const auto arcs = donutArcs(sections, kHole);
  EXPECT_TRUE(arcs[0].empty());
  EXPECT_TRUE(arcs[2].empty());
  EXPECT_TRUE(arcs[1].wholeRing) << "the one positive section is a whole ring";
  EXPECT_EQ(1, sectionAt(sections, {0, 60})) << "a whole ring has no gap";
  EXPECT_EQ(1, sectionAt(sections, {std::numbers::pi, 60}));
}

}  // namespace
}  // namespace vandrelle
