#pragma once

#include <cairomm/context.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/config/color.h"
#include "app/widgets/charts/line_chart_geometry.h"
#include "app/widgets/charts/line_chart_tooltip.h"

namespace vandrelle {

// The text of an axis label at a value; empty for none.
using AxisLabeler = std::function<std::string(double value)>;

// What one line chart shows: its points in data units (the main line, which
// hit tests answer for), further lines under it over the same axes, the
// ranges of both axes, every how many units a grid line (and its label) goes
// on each axis, an optional value marked by a line of its own (the zero
// line), and the labels of the value and bottom axes.
struct LineChartData {
  std::vector<ChartPoint> points;
  // Drawn before the main line, in order, each stroked as the look's
  // `underLines` entry of the same position says.
  std::vector<std::vector<ChartPoint>> underLines;
  ChartBounds bounds;
  double valueStep = 1;     // horizontal grid lines and left labels
  double positionStep = 1;  // vertical grid lines and bottom labels
  std::optional<double> markedValue;
  AxisLabeler valueLabel;
  AxisLabeler positionLabel;
};

// How an under line is stroked: without fill or dots.
struct LineStroke {
  Color color;
  double width = 2;
};

// How it looks. Bands are the room kept for labels on the left, on the right
// and at the bottom; a band of 0 shows no labels there. The value labels go
// into the right band when it has room, else into the left one.
struct LineChartLook {
  Color line;
  double lineWidth = 3;
  double smoothness = 0;  // 0: straight segments
  bool fill = true;       // the area below the line, a vertical gradient
  Color fillTop;
  Color fillBottom;
  Color valueGrid;
  Color positionGrid;
  Color markLine;
  std::vector<LineStroke> underLines;
  double leftBand = 0;
  double rightBand = 0;
  double bottomBand = 0;
  Color valueLabelColor;
  Color positionLabelColor;
  double labelSize = 10;
  double valueLabelSize = 0;  // 0: labelSize
};

// Paints a line chart into a box: grid lines, the marked value, the under
// lines, the area below the main line, the main line (no dots) and the axis
// labels.
//
// A new data set is a change from what is shown, driven by the caller's
// progress from 0 to 1 (a frame-clock animation over kChangeMilliseconds,
// linear): with as many points as before in every line, each point and the
// axis ranges move one by one; otherwise the old chart fades out while the
// new one fades in. Hit tests answer for the new data at once.
//
// Threads: main loop only (painting); no GTK.
class LineChartPainter {
 public:
  static constexpr int kChangeMilliseconds = 220;

  void setLook(LineChartLook look) { look_ = std::move(look); }
  const LineChartLook& look() const { return look_; }

  // Starts a change to `data` at progress 0 (the first data is shown at once).
  void setData(LineChartData data);
  void setProgress(double progress);
  bool changing() const { return progress_ < 1; }
  bool crossFading() const { return changing() && !morphing(); }

  // The data set last, and what a paint draws now (between the two while
  // the points move).
  const LineChartData& data() const { return target_; }
  LineChartData shownData() const;

  PlotArea plotArea(double width, double height) const;
  // The point of the new data nearest `x` of the box, or -1 for none.
  int pointNearest(double x, double width, double height) const;
  // Where point `index` is drawn now (the moving position while morphing).
  std::optional<ChartPoint> pointPixel(int index, double width, double height) const;
  // The under lines' points of that index where they are drawn now, each in
  // its line's colour (a line without such a point has no dot).
  std::vector<TooltipDot> underLineDots(int index, double width, double height) const;

  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const;

 private:
  bool morphing() const;
  void paintData(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data, const PlotArea& area) const;
  void paintGrid(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data, const PlotArea& area) const;
  void paintLine(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data, const PlotArea& area) const;
  void paintUnderLines(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data, const PlotArea& area) const;
  void paintLabels(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data, const PlotArea& area) const;

  LineChartLook look_;
  std::optional<LineChartData> from_;
  LineChartData target_;
  bool hasData_ = false;
  double progress_ = 1;
};

}  // namespace vandrelle
