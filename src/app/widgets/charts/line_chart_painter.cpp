/*
 * Paints a line chart and runs its change between data sets. target_ holds the last data given,
 * from_ a snapshot of what was on screen when it arrived, and progress_ how far the change has
 * gone. setData takes the snapshot from shownData(), so a change cut short starts again from the
 * frame last drawn. setProgress drops from_ at 1. When every line keeps its point count,
 * shownData() interpolates bounds and points. Otherwise paint() draws both sets and blends them.
 * Hit tests read target_, while pointPixel and underLineDots read the shown data.
 */
#include "app/widgets/charts/line_chart_painter.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/cairo_paint.h"

namespace vandrelle {
namespace {

// Room at the top and right so the line's width and the hover dot at the
// last point are not cut by the box.
constexpr double kEdgeInset = 6;
// The gap between a left value label's right edge and the left band's edge, which is the plot's
// left.
constexpr double kValueLabelGap = 6;
// The gap between the plot's right edge and a value label in the right band.
constexpr double kRightValueLabelGap = 8;
// The gap between the plot's bottom and the top of a position label.
constexpr double kPositionLabelGap = 8;

// A 1-pixel line sits on a pixel's centre, so it stays sharp.
double crisp(double position) { return std::floor(position) + 0.5; }

// The size is in absolute pixels. PANGO_SCALE turns it into Pango units, so a size of 10 becomes
// 10240.
Glib::RefPtr<Pango::Layout> labelLayout(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, double size) {
  auto layout = Pango::Layout::create(cr);
  Pango::FontDescription font("Inter");
  font.set_absolute_size(size * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_text(text);
  return layout;
}

std::vector<ChartPoint> pixelsOf(const std::vector<ChartPoint>& points, const ChartBounds& bounds,
                                 const PlotArea& area) {
  std::vector<ChartPoint> pixels;
  pixels.reserve(points.size());
  for (const auto& point : points) pixels.push_back(toPixel(point, bounds, area));
  return pixels;
}

// Indexes `from` by `to`'s positions, so `from` must have at least as many points. shownData calls
// it only when morphing() has found equal counts. Starting from a copy of `to` fixes the result's
// size.
std::vector<ChartPoint> lerpPoints(const std::vector<ChartPoint>& from, const std::vector<ChartPoint>& to, double t) {
  std::vector<ChartPoint> shown = to;
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = lerp(from[i], to[i], t);
  return shown;
}

// Needs at least one pixel because of front(). Callers skip empty lines. curveThrough gives no
// segments for one point, so the zero-length line is all that is drawn. The path is left open for
// the caller to stroke or close.
void tracePath(const Cairo::RefPtr<Cairo::Context>& cr, const std::vector<ChartPoint>& pixels, double smoothness) {
  cr->move_to(pixels.front().x, pixels.front().y);
  if (pixels.size() == 1) cr->line_to(pixels.front().x, pixels.front().y);  // a round cap makes it a dot
  for (const auto& segment : curveThrough(pixels, smoothness))
    cr->curve_to(segment.control1.x, segment.control1.y, segment.control2.x, segment.control2.y, segment.end.x,
                 segment.end.y);
}

}  // namespace

void LineChartPainter::setData(LineChartData data) {
  // A later set starts from what is on screen. At progress 0.5 between y 0 and 10, the new change
  // starts from 5. While cross-fading, shownData() is the incoming set, so that set becomes the
  // snapshot. The very first set has nothing to change from and is shown at progress 1.
  if (hasData_) {
    from_ = shownData();
    progress_ = 0;
  } else {
    progress_ = 1;
  }
  target_ = std::move(data);
  hasData_ = true;
}

void LineChartPainter::setProgress(double progress) {
  progress_ = std::clamp(progress, 0.0, 1.0);
  // Dropping the snapshot at the end makes morphing() false and frees the old data.
  if (progress_ >= 1) from_.reset();
}

bool LineChartPainter::morphing() const {
  // Moving point by point needs a snapshot with the same number of main points, the same number of
  // under lines, and the same length for each under line.
  if (!from_ || from_->points.size() != target_.points.size() ||
      from_->underLines.size() != target_.underLines.size())
    return false;
  for (std::size_t line = 0; line < target_.underLines.size(); ++line)
    if (from_->underLines[line].size() != target_.underLines[line].size()) return false;
  return true;
}

LineChartData LineChartPainter::shownData() const {
  // Outside a morph the new data is drawn as is. A cross-fade paints from_ separately in paint().
  if (!changing() || !morphing()) return target_;
  // The copy keeps the new steps, marked value and labelers, so only the bounds and points move.
  // For example, maxY going from 10 to 20 is 12.5 at progress 0.25.
  LineChartData shown = target_;
  shown.bounds = lerp(from_->bounds, target_.bounds, progress_);
  shown.points = lerpPoints(from_->points, target_.points, progress_);
  for (std::size_t line = 0; line < shown.underLines.size(); ++line)
    shown.underLines[line] = lerpPoints(from_->underLines[line], target_.underLines[line], progress_);
  return shown;
}

PlotArea LineChartPainter::plotArea(double width, double height) const {
  // The right side keeps at least kEdgeInset even without a band. For a 300 × 200 box with left
  // band 40, right band 0 and bottom band 20, the area is {40, 6, 254, 174}. Tiny boxes give 0,
  // and paint() then draws nothing.
  const double right = std::max(kEdgeInset, look_.rightBand);
  return {look_.leftBand, kEdgeInset, std::max(0.0, width - look_.leftBand - right),
          std::max(0.0, height - look_.bottomBand - kEdgeInset)};
}

int LineChartPainter::pointNearest(double x, double width, double height) const {
  return nearestByX(pixelsOf(target_.points, target_.bounds, plotArea(width, height)), x);
}

std::optional<ChartPoint> LineChartPainter::pointPixel(int index, double width, double height) const {
  const LineChartData shown = shownData();
  // The range check also turns away -1, which means nothing is hovered.
  if (index < 0 || index >= static_cast<int>(shown.points.size())) return std::nullopt;
  return toPixel(shown.points[static_cast<std::size_t>(index)], shown.bounds, plotArea(width, height));
}

std::vector<TooltipDot> LineChartPainter::underLineDots(int index, double width, double height) const {
  const LineChartData shown = shownData();
  std::vector<TooltipDot> dots;
  if (index < 0) return dots;
  // Only lines that both the data and the look describe get dots, the same lines paintUnderLines
  // strokes.
  const std::size_t lines = std::min(shown.underLines.size(), look_.underLines.size());
  for (std::size_t line = 0; line < lines; ++line)
    if (index < static_cast<int>(shown.underLines[line].size()))
      dots.push_back({toPixel(shown.underLines[line][static_cast<std::size_t>(index)], shown.bounds,
                              plotArea(width, height)),
                      look_.underLines[line].color});
  return dots;
}

void LineChartPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const {
  const PlotArea area = plotArea(width, height);
  if (area.width <= 0 || area.height <= 0) return;
  if (!crossFading()) {
    paintData(cr, shownData(), area);
    return;
  }
  // Each chart goes into its own group and is composited once with its alpha, so overlapping
  // strokes inside one chart do not stack. At progress 0.3 the old chart shows at 0.7 and the new
  // one at 0.3.
  for (const auto& [data, opacity] : {std::pair{&*from_, 1 - progress_}, std::pair{&target_, progress_}}) {
    cr->push_group();
    paintData(cr, *data, area);
    cr->pop_group_to_source();
    cr->paint_with_alpha(opacity);
  }
}

void LineChartPainter::paintData(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data,
                                 const PlotArea& area) const {
  // save/restore keeps line width, caps, joins and the source from leaking into the second chart
  // of a cross-fade or into the tooltip painted after.
  cr->save();
  paintGrid(cr, data, area);
  paintUnderLines(cr, data, area);
  if (!data.points.empty()) paintLine(cr, data, area);
  paintLabels(cr, data, area);
  cr->restore();
}

void LineChartPainter::paintGrid(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data,
                                 const PlotArea& area) const {
  cr->set_line_width(1);
  // Every horizontal line joins one path and is stroked once in one colour. The vertical lines
  // below do the same.
  for (double value : multiplesWithin(data.bounds.minY, data.bounds.maxY, data.valueStep)) {
    const double y = crisp(pixelY(value, data.bounds, area));
    cr->move_to(area.left, y);
    cr->line_to(area.right(), y);
  }
  setSource(cr, look_.valueGrid);
  cr->stroke();
  for (double position : multiplesWithin(data.bounds.minX, data.bounds.maxX, data.positionStep)) {
    const double x = crisp(pixelX(position, data.bounds, area));
    cr->move_to(x, area.top);
    cr->line_to(x, area.bottom());
  }
  setSource(cr, look_.positionGrid);
  cr->stroke();
  // The mark line is drawn only inside the value range. A marked 0 with a range of 5 to 10 draws
  // nothing.
  if (data.markedValue && *data.markedValue >= data.bounds.minY && *data.markedValue <= data.bounds.maxY) {
    const double y = crisp(pixelY(*data.markedValue, data.bounds, area));
    cr->move_to(area.left, y);
    cr->line_to(area.right(), y);
    setSource(cr, look_.markLine);
    cr->stroke();
  }
}

void LineChartPainter::paintUnderLines(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data,
                                       const PlotArea& area) const {
  // Round caps and joins are set once for all under lines. The width and colour change per line.
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  const std::size_t lines = std::min(data.underLines.size(), look_.underLines.size());
  for (std::size_t line = 0; line < lines; ++line) {
    if (data.underLines[line].empty()) continue;
    tracePath(cr, pixelsOf(data.underLines[line], data.bounds, area), look_.smoothness);
    cr->set_line_width(look_.underLines[line].width);
    setSource(cr, look_.underLines[line].color);
    cr->stroke();
  }
}

void LineChartPainter::paintLine(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data,
                                 const PlotArea& area) const {
  const std::vector<ChartPoint> pixels = pixelsOf(data.points, data.bounds, area);
  // A fill needs two points. The path closes down to the plot's bottom under the first and last
  // points.
  if (look_.fill && pixels.size() > 1) {
    tracePath(cr, pixels, look_.smoothness);
    cr->line_to(pixels.back().x, area.bottom());
    cr->line_to(pixels.front().x, area.bottom());
    cr->close_path();
    // The gradient spans the plot area, not the line's own height, so a given height always gets
    // the same colour whatever the data.
    auto gradient = Cairo::LinearGradient::create(0, area.top, 0, area.bottom());
    gradient->add_color_stop_rgba(0, look_.fillTop.r(), look_.fillTop.g(), look_.fillTop.b(), look_.fillTop.a());
    gradient->add_color_stop_rgba(1, look_.fillBottom.r(), look_.fillBottom.g(), look_.fillBottom.b(),
                                  look_.fillBottom.a());
    cr->set_source(gradient);
    cr->fill();
  }
  // fill() used up the path, so it is traced again for the stroke.
  tracePath(cr, pixels, look_.smoothness);
  cr->set_line_width(look_.lineWidth);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  setSource(cr, look_.line);
  cr->stroke();
}

void LineChartPainter::paintLabels(const Cairo::RefPtr<Cairo::Context>& cr, const LineChartData& data,
                                   const PlotArea& area) const {
  // Any positive right band takes the value labels. The left band is used only when the right band
  // is 0.
  const bool labelsOnRight = look_.rightBand > 0;
  const double valueSize = look_.valueLabelSize > 0 ? look_.valueLabelSize : look_.labelSize;
  if ((labelsOnRight || look_.leftBand > 0) && data.valueLabel) {
    setSource(cr, look_.valueLabelColor);
    for (double value : multiplesWithin(data.bounds.minY, data.bounds.maxY, data.valueStep)) {
      auto layout = labelLayout(cr, data.valueLabel(value), valueSize);
      int w = 0, h = 0;
      layout->get_pixel_size(w, h);
      // Each label is centred on its grid line. The clamp keeps its top at or below 0 and lets at
      // most half of it pass the plot's bottom. A line at y 6 with a label of height 12 gives 0.
      const double y = std::clamp(pixelY(value, data.bounds, area) - h / 2.0, 0.0, area.bottom() - h / 2.0);
      // Left labels end kValueLabelGap before the left band's edge and never start before x 0.
      cr->move_to(labelsOnRight ? area.right() + kRightValueLabelGap : std::max(0.0, look_.leftBand - kValueLabelGap - w),
                  y);
      layout->show_in_cairo_context(cr);
    }
  }
  if (look_.bottomBand > 0 && data.positionLabel) {
    setSource(cr, look_.positionLabelColor);
    // This is the box's right edge: the plot's right plus the same right room plotArea kept.
    const double right = area.right() + std::max(kEdgeInset, look_.rightBand);
    for (double position : multiplesWithin(data.bounds.minX, data.bounds.maxX, data.positionStep)) {
      const std::string text = data.positionLabel(position);
      if (text.empty()) continue;
      auto layout = labelLayout(cr, text, look_.labelSize);
      int w = 0, h = 0;
      layout->get_pixel_size(w, h);
      // The label is centred under its position and kept inside the box. In a 300-wide box, a
      // 30-wide label at x 295 would start at 280 and is clamped to 270.
      const double x = std::clamp(pixelX(position, data.bounds, area) - w / 2.0, 0.0, std::max(0.0, right - w));
      cr->move_to(x, area.bottom() + kPositionLabelGap);
      layout->show_in_cairo_context(cr);
    }
  }
}

}  // namespace vandrelle
