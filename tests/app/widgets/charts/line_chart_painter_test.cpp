/*
 * Paints LineChartPainter into a 206 × 106 cairo ARGB32 image and reads pixels back. The tests
 * cover the line, the fill gradient, grid lines, the marked value, labels in side bands, and the
 * change between two data sets. With equal point counts, setProgress interpolates points and
 * bounds; with different counts, it cross-fades the old and new charts. PaintedLine owns one
 * surface painted once at construction, and lineOnly and flat give a look and data where a pixel
 * can only come from the line. Tests that draw text call Pango::init first.
 */
#include "app/widgets/charts/line_chart_painter.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pangomm/init.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

constexpr int kWidth = 206;  // a plot of 200 × 100 after the edge insets
constexpr int kHeight = 106;
constexpr Color kLineRed = Color::fromRgb(0xFF0000);

// One painted image of the painter; pixels read as premultiplied ARGB.
class PaintedLine {
 public:
  explicit PaintedLine(const LineChartPainter& painter)
      : surface_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight)) {
    // The painter draws into the context at the given size; flush makes cairo finish writing
    // before get_data is read.
    painter.paint(Cairo::Context::create(surface_), kWidth, kHeight);
    surface_->flush();
  }
  std::uint32_t pixel(int x, int y) const {
    // A row's bytes start at y times the stride, which can exceed the width times 4. Each pixel is
    // 4 bytes, read as a native uint32 with alpha in the top byte, so opaque red reads 0xFFFF0000.
    return *reinterpret_cast<const std::uint32_t*>(surface_->get_data() + y * surface_->get_stride() + x * 4);
  }
  // The top byte of the premultiplied pixel; 0 means nothing was painted there.
  int alpha(int x, int y) const { return static_cast<int>(pixel(x, y) >> 24); }

 private:
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
};

// A red line without fill, grid or labels, so pixels tell the line alone.
LineChartLook lineOnly() {
  // A 4-pixel stroke makes a sample on the line's own row land inside it.
  return {.line = kLineRed, .lineWidth = 4, .smoothness = 0.2, .fill = false};
}

// A flat line of `count` points at `value` on an axis from 0 to 100.
LineChartData flat(int count, double value) {
  LineChartData data;
  for (int i = 0; i < count; ++i) data.points.push_back({static_cast<double>(i), value});
  // With values from 0 to 100 over the 100-pixel plot, one value unit is one pixel row; positions
  // run from 0 to count - 1.
  data.bounds = {0, static_cast<double>(count - 1), 0, 100};
  // Steps this large leave 0 as the only multiple on either axis.
  data.valueStep = 1000;
  data.positionStep = 1000;
  return data;
}

// The y pixel of a value of the flat lines (plot from 6 to 106, 0 at the bottom).
int rowOf(double value) { return static_cast<int>(6 + 100 - value); }

TEST(LineChartPainter, FirstDataShowsAtOnceAndPaintsTheLine) {
  LineChartPainter painter;
  painter.setLook(lineOnly());
  painter.setData(flat(3, 50));
  // The first data set has nothing to change from, so it is shown at once, without animation.
  EXPECT_FALSE(painter.changing());
  const PaintedLine painted(painter);
  // The line's row is opaque red, while 30 units above it nothing is painted.
  EXPECT_EQ(0xFFFF0000u, painted.pixel(100, rowOf(50)));
  EXPECT_EQ(0u, painted.pixel(100, rowOf(80)));
}

TEST(LineChartPainter, EqualCountsMovePointsAndBoundsOneByOne) {
  LineChartPainter painter;
  painter.setLook(lineOnly());
  painter.setData(flat(3, 20));
  LineChartData next = flat(3, 80);
  next.bounds.maxY = 200;
  painter.setData(next);
  ASSERT_TRUE(painter.changing());
  EXPECT_FALSE(painter.crossFading());
  // Halfway from 20 to 80 is 50, and halfway from maxY 100 to 200 is 150.
  painter.setProgress(0.5);
  const LineChartData shown = painter.shownData();
  EXPECT_DOUBLE_EQ(50, shown.points[1].y);
  EXPECT_DOUBLE_EQ(150, shown.bounds.maxY);
  painter.setProgress(1);
  EXPECT_FALSE(painter.changing());
  EXPECT_DOUBLE_EQ(80, painter.shownData().points[1].y);
}

// An amount typed far too large and then corrected moves the axis across
// eighteen orders of magnitude with the new, small step: every frame between
// still labels only a few lines.
TEST(LineChartPainter, AChangeAcrossOrdersOfMagnitudeLabelsAFewLinesPerFrame) {
  // The axis moves from around 1e20 to around 100 while valueStep is already 50, and each frame's
  // labels are counted through the valueLabel callback. A left band of 40 gives the labels room to
  // be drawn, so the count reflects what painting asks for.
  Pango::init();
  int labels = 0;
  auto around = [&labels](double value) {
    LineChartData data = flat(3, value);
    data.bounds = {0, 2, value - 100, value + 100};
    data.valueStep = 50;
    // Runs once per label drawn; labels is captured by reference and reset before each frame.
    data.valueLabel = [&labels](double) {
      ++labels;
      return std::string("x");
    };
    return data;
  };
  LineChartPainter painter;
  LineChartLook look = lineOnly();
  look.leftBand = 40;
  painter.setLook(look);
  painter.setData(around(1e20));
  painter.setData(around(100));
  for (double progress : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    labels = 0;
    painter.setProgress(progress);
    const PaintedLine painted(painter);
    EXPECT_LE(labels, static_cast<int>(kMostMultiples)) << progress;
  }
}

TEST(LineChartPainter, OtherCountsCrossFadeTheTwoCharts) {
  LineChartPainter painter;
  painter.setLook(lineOnly());
  painter.setData(flat(3, 20));
  // Three points cannot be paired with five, so the painter cross-fades instead of moving points.
  painter.setData(flat(5, 80));
  ASSERT_TRUE(painter.crossFading());
  // shownData gives the new data whole, not a blend of the two sets.
  EXPECT_EQ(5u, painter.shownData().points.size()) << "each chart is drawn whole";
  const PaintedLine start(painter);
  // At progress 0 the old chart is fully opaque and the new one invisible. At 0.5 each is about
  // half of 255, and at 1 the roles are reversed.
  EXPECT_EQ(255, start.alpha(100, rowOf(20)));
  EXPECT_EQ(0, start.alpha(100, rowOf(80)));
  painter.setProgress(0.5);
  const PaintedLine middle(painter);
  EXPECT_NEAR(128, middle.alpha(100, rowOf(20)), 2);
  EXPECT_NEAR(128, middle.alpha(100, rowOf(80)), 2);
  painter.setProgress(1);
  const PaintedLine end(painter);
  EXPECT_EQ(0, end.alpha(100, rowOf(20)));
  EXPECT_EQ(255, end.alpha(100, rowOf(80)));
}

TEST(LineChartPainter, AChangeInTheMiddleStartsFromWhatIsShown) {
  LineChartPainter painter;
  painter.setData(flat(3, 0));
  painter.setData(flat(3, 100));
  painter.setProgress(0.5);
  // New data during a change starts from the shown value 50, not from 100 or from 0.
  painter.setData(flat(3, 0));
  EXPECT_DOUBLE_EQ(50, painter.shownData().points[0].y);
}

TEST(LineChartPainter, FillsBelowTheLineWithTheGradient) {
  LineChartPainter painter;
  LineChartLook look = lineOnly();
  look.fill = true;
  look.fillTop = Color::fromRgb(0x0000FF).withOpacity(0.24);
  look.fillBottom = Color::fromRgb(0x0000FF).withOpacity(0.02);
  painter.setLook(look);
  painter.setData(flat(3, 50));
  const PaintedLine painted(painter);
  EXPECT_EQ(0, painted.alpha(100, rowOf(70))) << "nothing above the line";
  const int high = painted.alpha(100, rowOf(40));
  const int low = painted.alpha(100, rowOf(2));
  EXPECT_GT(high, low);
  // The gradient runs over the plot's full height, not the area under the line. Row 66 is 60
  // pixels below the plot top at 6, so the opacity is 0.24 + 0.6 × (0.02 - 0.24) = 0.108, about 27
  // of 255.
  EXPECT_NEAR(27, high, 3) << "24 % at the plot's top to 2 % at its bottom, 60 % of the way down";
}

TEST(LineChartPainter, GridLinesAndTheMarkedValue) {
  LineChartPainter painter;
  LineChartLook look = lineOnly();
  look.valueGrid = Color::fromRgb(0x00FF00);
  look.positionGrid = Color::fromRgb(0x0000FF);
  look.markLine = Color::fromRgb(0xFFFFFF);
  painter.setLook(look);
  LineChartData data;  // no points: the grid alone
  // Values run from -50 to 50 with step 25, so value 25 lies 75 units above the bottom, at
  // rowOf(75). Position 2 of 0..4 is halfway across the 200-pixel plot, at x 100.
  data.bounds = {0, 4, -50, 50};
  data.valueStep = 25;
  data.positionStep = 2;
  data.markedValue = 0;
  painter.setData(data);
  const PaintedLine painted(painter);
  EXPECT_EQ(0xFF00FF00u, painted.pixel(30, rowOf(75))) << "value 25";
  EXPECT_EQ(0xFFFFFFFFu, painted.pixel(30, rowOf(50))) << "the marked 0 over its grid line";
  EXPECT_EQ(0xFF0000FFu, painted.pixel(100, 40)) << "position 2";
  // x 60 lies between the position lines and off every value line.
  EXPECT_EQ(0u, painted.pixel(60, 40));
}

TEST(LineChartPainter, OnePointIsADotAndHitTestsAnswerForTheNewData) {
  LineChartPainter painter;
  painter.setLook(lineOnly());
  painter.setData(flat(1, 50));
  const PaintedLine painted(painter);
  // One point is drawn as a dot; its zero-width position range places it in the middle of the
  // plot.
  EXPECT_EQ(255, painted.alpha(100, rowOf(50))) << "in the middle of the empty position range";
  painter.setData(flat(5, 10));
  // Hit tests use the new data at once, even while the shown data is still changing. Five points
  // span the 200 pixels, so x 205 is nearest index 4 and x 101 nearest index 2. Index 5 does not
  // exist.
  EXPECT_EQ(4, painter.pointNearest(205, kWidth, kHeight));
  EXPECT_EQ(2, painter.pointNearest(101, kWidth, kHeight));
  EXPECT_FALSE(painter.pointPixel(5, kWidth, kHeight));
}

TEST(LineChartPainter, UnderLinesAreDrawnBelowTheMainLineAndMoveWithIt) {
  LineChartPainter painter;
  LineChartLook look = lineOnly();
  look.underLines = {{.color = Color::fromRgb(0x0000FF), .width = 4}};
  painter.setLook(look);
  LineChartData data = flat(3, 50);
  // An under line in the same place as the main line is hidden, since the main line is drawn over
  // it.
  data.underLines = {flat(3, 50).points};
  painter.setData(data);
  EXPECT_EQ(0xFFFF0000u, PaintedLine(painter).pixel(100, rowOf(50))) << "the main line covers the under line";
  data.underLines = {flat(3, 20).points};
  painter.setData(data);
  // Right after setData the shown under line is still at 50, beneath the main line, so row 20
  // stays empty.
  EXPECT_EQ(0u, PaintedLine(painter).pixel(100, rowOf(20))) << "the shown under line has not moved yet";
  painter.setProgress(0.5);
  // Under lines move with the main line: halfway from 50 to 20 is 35.
  EXPECT_DOUBLE_EQ(35, painter.shownData().underLines[0][1].y);
  painter.setProgress(1);
  const PaintedLine moved(painter);
  EXPECT_EQ(0xFF0000FFu, moved.pixel(100, rowOf(20)));
  EXPECT_EQ(0xFFFF0000u, moved.pixel(100, rowOf(50)));
  // underLineDots gives, for one point index, each under line's pixel and colour; an index past
  // the points gives none.
  const auto dots = painter.underLineDots(1, kWidth, kHeight);
  ASSERT_EQ(1u, dots.size());
  EXPECT_DOUBLE_EQ(rowOf(20), dots[0].at.y);
  EXPECT_EQ(Color::fromRgb(0x0000FF), dots[0].color);
  EXPECT_TRUE(painter.underLineDots(3, kWidth, kHeight).empty()) << "no point of that index";
}

TEST(LineChartPainter, ARightBandTakesTheValueLabelsOutOfThePlot) {
  Pango::init();
  LineChartPainter painter;
  LineChartLook look = lineOnly();
  look.rightBand = 50;
  look.valueLabelColor = Color::fromRgb(0x00FF00);
  painter.setLook(look);
  LineChartData data = flat(3, 50);
  data.valueStep = 50;
  data.valueLabel = [](double value) { return std::to_string(static_cast<int>(value)); };
  painter.setData(data);
  // A right band of 50 moves the plot's right edge in to 156, while its left edge stays at 0.
  const PlotArea area = painter.plotArea(kWidth, kHeight);
  EXPECT_DOUBLE_EQ(0, area.left);
  EXPECT_DOUBLE_EQ(kWidth - 50, area.right());
  const PaintedLine painted(painter);
  int labelPixels = 0;
  // Past the line's round cap: only the labels are there.
  for (int x = static_cast<int>(area.right()) + 4; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) labelPixels += painted.alpha(x, y) > 0 && (painted.pixel(x, y) >> 16 & 0xFF) == 0;
  EXPECT_GT(labelPixels, 20) << "the labels are drawn in the right band";
}

}  // namespace
}  // namespace vandrelle
