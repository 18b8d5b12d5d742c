/*
 * Checks the geometry behind the line chart: toPixel maps data values into a PlotArea with y
 * flipped, and curveThrough turns points into cubic Bézier pieces. Each piece's control points
 * come from tangents built from the neighbouring points and scaled by the smoothness. nearestByX
 * picks the point for a given pixel x, and multiplesWithin lists the step multiples inside a range
 * that become grid lines, kept to at most kMostMultiples. curveValueAt evaluates a piece so the
 * overshoot test can sample it densely.
 */
#include "app/widgets/charts/line_chart_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vandrelle {
namespace {

// The plot spans x 50 to 250 and y 10 to 110.
constexpr PlotArea kArea{.left = 50, .top = 10, .width = 200, .height = 100};

TEST(LineChartGeometry, DataValuesMapIntoThePlotWithLargerValuesHigher) {
  const ChartBounds bounds{.minX = 0, .maxX = 4, .minY = -100, .maxY = 100};
  // minY maps to the bottom edge, 10 + 100 = 110. Then x 2 of 0..4 maps to 50 + 100 = 150, and y 0
  // of -100..100 maps to 10 + 50 = 60.
  EXPECT_EQ((ChartPoint{50, 110}), toPixel({0, -100}, bounds, kArea));
  EXPECT_EQ((ChartPoint{250, 10}), toPixel({4, 100}, bounds, kArea));
  EXPECT_EQ((ChartPoint{150, 60}), toPixel({2, 0}, bounds, kArea));
  const ChartBounds single{.minX = 0, .maxX = 0, .minY = 5, .maxY = 5};
  // Zero-width bounds on both axes must not divide by zero.
  EXPECT_EQ((ChartPoint{150, 60}), toPixel({0, 5}, single, kArea)) << "an empty range puts values in the middle";
}

TEST(LineChartGeometry, CurveTangentsComeFromTheNeighboursScaledBySmoothness) {
  const std::vector<ChartPoint> points = {{0, 0}, {10, 10}, {20, 0}};
  const auto curve = curveThrough(points, 0.2);
  ASSERT_EQ(2u, curve.size());
  // The first point's tangent is half of (second - first), scaled: (1, 1).
  EXPECT_EQ((ChartPoint{1, 1}), curve[0].control1);
  // The middle point's is half of (third - first), scaled: (2, 0).
  EXPECT_EQ((ChartPoint{8, 10}), curve[0].control2);
  EXPECT_EQ((ChartPoint{10, 10}), curve[0].end);
  // The second piece starts along the middle tangent (2, 0), which gives (12, 10). It ends against
  // the last tangent, half of (20,0) - (10,10) scaled by 0.2, which is (1, -1); that gives (20, 0)
  // - (1, -1) = (19, 1).
  EXPECT_EQ((ChartPoint{12, 10}), curve[1].control1);
  EXPECT_EQ((ChartPoint{19, 1}), curve[1].control2);
  EXPECT_EQ((ChartPoint{20, 0}), curve[1].end);
}

TEST(LineChartGeometry, SmoothnessZeroGivesStraightSegments) {
  const std::vector<ChartPoint> points = {{0, 0}, {10, 10}, {20, 0}};
  for (const auto& segment : curveThrough(points, 0)) {
    // With zero smoothness every tangent is zero, so each control point sits on the piece's own
    // end points.
    EXPECT_EQ(segment.end, segment.control2);
  }
  EXPECT_EQ((ChartPoint{0, 0}), curveThrough(points, 0)[0].control1);
  EXPECT_TRUE(curveThrough({{3, 4}}, 0.2).empty()) << "one point has no segment";
}

// The value of a cubic Bézier piece at t, from its start `from`.
double curveValueAt(double from, const CubicSegment& piece, double t) {
  // Bernstein form of a cubic; only y is evaluated, since the test checks values, not x positions.
  const double u = 1 - t;
  return u * u * u * from + 3 * u * u * t * piece.control1.y + 3 * u * t * t * piece.control2.y +
         t * t * t * piece.end.y;
}

// A smoothed line must never show a value that was not there: a debt above 0
// before it existed, a balance below 0 after it emptied.
TEST(LineChartGeometry, NoPointOfTheCurveLiesOutsideItsTwoNeighbours) {
  const struct {
    const char* what;
    std::vector<ChartPoint> points;
  } cases[] = {
      {"a debt taken on after months of none", {{0, 0}, {1, 0}, {2, 0}, {3, -500}, {4, -520}, {5, -540}}},
      {"a balance emptied and left at 0", {{0, 1000}, {1, 900}, {2, 0}, {3, 0}, {4, 0}}},
      {"one month's spike", {{0, 0}, {1, 0}, {2, 1000}, {3, 0}, {4, 0}}},
      {"a step", {{0, 0}, {1, 0}, {2, 0}, {3, 100}, {4, 100}, {5, 100}}},
      {"up and down every month", {{0, 0}, {1, 10}, {2, 0}, {3, 10}, {4, 0}}},
      {"a steep rise into a plateau", {{0, 0}, {1, 1}, {2, 100}, {3, 101}, {4, 101}}},
      {"uneven spacing", {{0, 0}, {1, 100}, {10, 100}, {11, 0}, {30, 5}}},
      {"two points", {{0, 5}, {1, 50}}},
      {"far apart values", {{0, 1e20}, {1, 100}, {2, 100}, {3, 1e17}}},
  };
  // Three smoothness values up to 1.0, where unlimited tangents would overshoot most.
  for (double smoothness : {0.2, 0.5, 1.0}) {
    for (const auto& c : cases) {
      const std::vector<CubicSegment> pieces = curveThrough(c.points, smoothness);
      // n points must give n - 1 pieces, so piece i joins point i to point i + 1.
      ASSERT_EQ(c.points.size() - 1, pieces.size()) << c.what;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double a = c.points[i].y;
        const double b = c.points[i + 1].y;
        EXPECT_EQ(c.points[i + 1], pieces[i].end) << c.what;
        // Samples t at 65 evenly spaced values from 0 to 1, ends included.
        for (int step = 0; step <= 64; ++step) {
          const double y = curveValueAt(a, pieces[i], step / 64.0);
          // The tolerance grows with the values' size: for the 1e20 case it is about 1e11, enough
          // for rounding error at that magnitude.
          const double slack = 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
          EXPECT_GE(y, std::min(a, b) - slack) << c.what << ", piece " << i << ", smoothness " << smoothness;
          EXPECT_LE(y, std::max(a, b) + slack) << c.what << ", piece " << i << ", smoothness " << smoothness;
        }
      }
    }
  }
}

TEST(LineChartGeometry, AMonotoneRunKeepsItsSmoothTangents) {
  // Where the two neighbours agree, a point's tangent is as before: half
  // their difference, scaled by the smoothness.
  const auto curve = curveThrough({{0, 0}, {10, 10}, {20, 30}}, 0.2);
  ASSERT_EQ(2u, curve.size());
  // Both neighbours of the middle point rise, so its tangent is half of (20,30) - (0,0) scaled by
  // 0.2, which is (2, 3). That gives (10,10) - (2,3) = (8, 7) before the point and (12, 13) after
  // it.
  EXPECT_EQ((ChartPoint{8, 7}), curve[0].control2);
  EXPECT_EQ((ChartPoint{12, 13}), curve[1].control1);
}

TEST(LineChartGeometry, NearestByXTakesTheEarlierOfTwoEquallyNear) {
  const std::vector<ChartPoint> points = {{0, 0}, {10, 50}, {20, 0}};
  // x 12 is nearer 10 and x 16 is nearer 20. x 5 is 5 from both 0 and 10, and takes index 0.
  // Beyond the last point the last index is taken, and no points gives -1.
  EXPECT_EQ(1, nearestByX(points, 12));
  EXPECT_EQ(2, nearestByX(points, 16));
  EXPECT_EQ(0, nearestByX(points, 5));
  EXPECT_EQ(2, nearestByX(points, 400));
  EXPECT_EQ(-1, nearestByX({}, 3));
}

TEST(LineChartGeometry, MultiplesWithin) {
  // 1000 lies above 900 and -1000 below -600, so only three multiples fit.
  EXPECT_EQ((std::vector<double>{-500, 0, 500}), multiplesWithin(-600, 900, 500));
  EXPECT_EQ((std::vector<double>{0, 3, 6, 9, 12}), multiplesWithin(0, 12, 3)) << "both ends included";
  EXPECT_TRUE(multiplesWithin(1, 2, 5).empty());
  // A zero step gives nothing rather than an endless list.
  EXPECT_TRUE(multiplesWithin(0, 10, 0).empty());
}

// Grid lines and labels come from these multiples: a range of any size, or
// none, must give a few of them, never a count that follows the values.
TEST(LineChartGeometry, MultiplesWithinStayFewAndOrderedWhateverTheRange) {
  // Stepping naively through several of these cases would produce vast counts; 0 to 1e20 by 20
  // alone holds 5e18 multiples, so the function must thin them.
  constexpr double kLargest = std::numeric_limits<double>::max();
  const struct {
    const char* what;
    double min, max, step;
  } cases[] = {
      {"a flat axis at 1e20, padded by 100", 1e20 - 100, 1e20 + 100, 50},
      {"a flat axis at 1e17", 1e17 - 100, 1e17 + 100, 50},
      {"an axis moving from 1e20 down with its new small step", 0, 1e20, 20},
      {"1e300 both ways by one", -1e300, 1e300, 1},
      {"the whole range of a double", -kLargest, kLargest, 1},
      {"one value", 5, 5, 1},
      {"one value at 1e300", 1e300, 1e300, 1},
      {"a subnormal step", 0, 1, 5e-324},
      {"a step far below the range", 1e-300, 1e300, 1e-300},
      {"negative values only", -1e17 - 1e6, -1e17, 0.5},
      {"an ordinary axis", -600, 900, 500},
  };
  for (const auto& c : cases) {
    const std::vector<double> values = multiplesWithin(c.min, c.max, c.step);
    // Every case here has at least one multiple in range, 5 itself for the range 5..5.
    EXPECT_FALSE(values.empty()) << c.what;
    EXPECT_LE(values.size(), kMostMultiples) << c.what;
    // adjacent_find with greater_equal finds the first pair that is not strictly rising. Reaching
    // the end therefore also rules out repeated values, which large magnitudes could produce when
    // neighbouring multiples round to the same double.
    EXPECT_TRUE(std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end())
        << c.what << ": strictly ascending";
    for (double value : values) {
      EXPECT_GE(value, c.min) << c.what;
      EXPECT_LE(value, c.max) << c.what;
    }
  }
}

TEST(LineChartGeometry, MultiplesWithinAnUnusableRangeOrStepAreNone) {
  const double nan = std::nan("");
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double min, max, step;
  } cases[] = {{nan, 1, 1}, {0, nan, 1}, {0, kInfinity, 1}, {-kInfinity, 0, 1},
               {0, 1, nan}, {0, 1, kInfinity}, {0, 1, -1}, {2, 1, 1}};
  for (const auto& c : cases)
    EXPECT_TRUE(multiplesWithin(c.min, c.max, c.step).empty()) << c.min << " " << c.max << " " << c.step;
}

TEST(LineChartGeometry, TooManyMultiplesTakeEveryTwoFiveOrTenTimesTheStep) {
  // The fourth argument caps the count. 0 to 100 by 1 holds 101 multiples, so the step widens
  // until the count fits: 50 gives 3 values under a cap of 3, and 20 gives 6 values under a cap of
  // 6.
  EXPECT_EQ((std::vector<double>{0, 50, 100}), multiplesWithin(0, 100, 1, 3));
  EXPECT_EQ((std::vector<double>{0, 20, 40, 60, 80, 100}), multiplesWithin(0, 100, 1, 6));
  EXPECT_EQ((std::vector<double>{-4, -2, 0, 2, 4}), multiplesWithin(-4, 4, 1, 5));
}

}  // namespace
}  // namespace vandrelle
