/*
 * Paints the income and expense bars, the axis, the month labels and the tooltip with Cairo and
 * Pango, and answers hit tests. frameFor derives one Frame layout from the box size and the target
 * months. Painting and barAt both use that Frame, so a hit test lines up with the bars drawn.
 * setMonths stores the values shown mid-change in from_, and shownValue moves from those toward
 * target_ by progress_.
 */
#include "app/screens/budgeting/income_expense_painter.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "app/screens/budgeting/income_expense_scale.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/charts/chart_texts.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

namespace scale = income_expense_scale;

constexpr double kBarRadius = 4;
constexpr double kTopRoom = 8;
constexpr double kLabelGap = 6;
constexpr double kMonthLabelGap = 8;
constexpr double kGridLine = 0.5;
constexpr double kTooltipMaxWidth = 120;
constexpr double kTooltipRadius = 16;
constexpr double kTooltipPadding = 8;
constexpr double kTooltipGap = 6;
constexpr int kTooltipTextSize = 11;
constexpr Color kTooltipFill = Color{38, 50, 56, 235};
constexpr Color kTooltipText = Color{255, 255, 255, 255};

// Where everything sits in a box of a given size for a number of months.
struct Frame {
  bool compact;
  double left, top, right, bottom;  // the plot
  double bar, gap;                  // bar width, space between a group's bars
  double axisTop;

  // Free width is split into equal spaces before, between and after the groups. For example, a
  // plot 300 wide with 3 groups each 2×10+5 = 25 wide leaves 225, so each space is 56.25 and group
  // 1 starts at left + 137.5. When the groups do not fit, the space is 0 and the groups touch.
  double groupLeft(int group, int groups) const {
    const double groupWidth = 2 * bar + gap;
    const double space = std::max(0.0, (right - left) - groups * groupWidth) / (groups + 1);
    return left + space * (group + 1) + groupWidth * group;
  }
  // Even indices are income bars at the group's left edge; odd indices are expense bars one bar
  // width plus the gap to the right.
  double barLeft(int index, int groups) const {
    return groupLeft(index / 2, groups) + (index % 2) * (bar + gap);
  }
  // Maps 0 to bottom and axisTop to top linearly; a value above axisTop would land above the plot,
  // which is why callers clamp.
  double yOf(double value) const { return bottom - value / axisTop * (bottom - top); }
};

// Income and expense figures go into one list, so the axis fits the largest figure of either kind
// across all months.
Frame frameFor(double width, double height, const std::vector<IncomeExpenseMonth>& months) {
  const bool compact = scale::isCompact(width);
  std::vector<double> figures;
  for (const auto& month : months) {
    figures.push_back(month.income);
    figures.push_back(month.expenses);
  }
  const double top = scale::axisTop(figures);
  const int rows = static_cast<int>(months.size());
  // left leaves room for the axis labels, bottom leaves room for the month labels, and right runs
  // to the box edge.
  return Frame{.compact = compact,
               .left = compact ? 38.0 : 44.0,
               .top = kTopRoom,
               .right = width,
               .bottom = height - (compact ? 30.0 : 34.0),
               .bar = scale::barWidth(width, rows),
               .gap = compact ? 4.0 : 5.0,
               .axisTop = top};
}

double figureOf(const IncomeExpenseMonth& month, int bar) { return bar % 2 == 0 ? month.income : month.expenses; }

Glib::RefPtr<Pango::Layout> textLayout(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, int size,
                                       Pango::Weight weight) {
  auto layout = Pango::Layout::create(cr);
  Pango::FontDescription font("Inter");
  // The size is absolute, so it is in device units rather than points.
  font.set_absolute_size(size * PANGO_SCALE);
  font.set_weight(weight);
  layout->set_font_description(font);
  layout->set_text(text);
  return layout;
}

void paintAxis(const Cairo::RefPtr<Cairo::Context>& cr, const Frame& frame, const std::string& symbol,
               const IncomeExpenseColors& colors) {
  const int textSize = frame.compact ? 9 : 10;
  for (double value : scale::axisLines(frame.axisTop)) {
    const double y = frame.yOf(value);
    setSource(cr, colors.grid);
    cr->set_line_width(kGridLine);
    cr->move_to(frame.left, y);
    cr->line_to(frame.right, y);
    cr->stroke();
    auto layout = textLayout(cr, scale::formatAxisAmount(symbol, value), textSize, Pango::WEIGHT_MEDIUM);
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    setSource(cr, colors.text);
    // Each label is right-aligned kLabelGap left of the plot and centred vertically on its grid
    // line.
    cr->move_to(frame.left - kLabelGap - width, y - height / 2.0);
    layout->show_in_cairo_context(cr);
  }
}

void paintMonthLabels(const Cairo::RefPtr<Cairo::Context>& cr, const Frame& frame,
                      const std::vector<IncomeExpenseMonth>& months, double width, const IncomeExpenseColors& colors) {
  const int rows = static_cast<int>(months.size());
  const int step = scale::monthLabelStep(width, rows);
  const int textSize = frame.compact ? 9 : 10;
  setSource(cr, colors.text);
  for (int i = 0; i < rows; ++i) {
    if (!scale::showsMonthLabel(i, rows, step)) continue;
    auto layout = textLayout(cr, scale::formatMonthLabel(months[i].month), textSize, Pango::WEIGHT_MEDIUM);
    int textWidth = 0, textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    // The group's left edge plus one bar and half the gap gives the midpoint between its two bars.
    const double centre = frame.groupLeft(i, rows) + frame.bar + frame.gap / 2;
    cr->move_to(centre - textWidth / 2.0, frame.bottom + kMonthLabelGap);
    layout->show_in_cairo_context(cr);
  }
}

void paintTooltip(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, double barCentre, double barTop,
                  double boxWidth) {
  auto layout = textLayout(cr, text, kTooltipTextSize, Pango::WEIGHT_SEMIBOLD);
  layout->set_alignment(Pango::ALIGN_CENTER);
  // A fixed layout width makes Pango wrap any text wider than the box's inner width and centre
  // each line within that width.
  layout->set_width(static_cast<int>((kTooltipMaxWidth - 2 * kTooltipPadding) * PANGO_SCALE));
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  Pango::Rectangle ink, logical;
  layout->get_pixel_extents(ink, logical);
  const double textWidth = logical.get_width();
  const double textHeight = logical.get_height();
  // The box hugs the text plus padding, capped at kTooltipMaxWidth.
  const double boxW = std::min(kTooltipMaxWidth, textWidth + 2 * kTooltipPadding);
  const double boxH = textHeight + 2 * kTooltipPadding;
  // This keeps the box inside the chart horizontally; when the box is wider than the chart, the
  // upper bound drops to 0 and the box sits at the left edge.
  const double x = std::clamp(barCentre - boxW / 2, 0.0, std::max(0.0, boxWidth - boxW));
  // The box sits kTooltipGap above the bar but never above the chart's top edge, where it may
  // cover the bar instead.
  const double y = std::max(0.0, barTop - kTooltipGap - boxH);
  roundedRectangle(cr, x, y, boxW, boxH, kTooltipRadius);
  setSource(cr, kTooltipFill);
  cr->fill();
  setSource(cr, kTooltipText);
  // The layout is as wide as the widest tooltip; centre its lines in the box.
  const double layoutWidth = kTooltipMaxWidth - 2 * kTooltipPadding;
  // Subtracting the logical y puts the text's logical top exactly one padding below the box top.
  cr->move_to(x + boxW / 2 - layoutWidth / 2, y + kTooltipPadding - logical.get_y());
  layout->show_in_cairo_context(cr);
}

}  // namespace

void IncomeExpensePainter::setMonths(std::vector<IncomeExpenseMonth> months, std::string symbol) {
  // These are the values on screen now, so a change that starts mid-animation begins from the
  // in-between bars rather than jumping.
  std::vector<IncomeExpenseMonth> shown = target_;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i].income = shownValue(static_cast<int>(2 * i));
    shown[i].expenses = shownValue(static_cast<int>(2 * i + 1));
  }
  from_ = std::move(shown);
  target_ = std::move(months);
  symbol_ = std::move(symbol);
  progress_ = 0;
  // A touch on a bar the new months lack is dropped; for example, touched bar 5 with two new
  // months (bars 0 to 3) becomes -1.
  if (touched_ >= static_cast<int>(2 * target_.size())) touched_ = -1;
}

void IncomeExpensePainter::setProgress(double progress) { progress_ = std::clamp(progress, 0.0, 1.0); }

double IncomeExpensePainter::shownValue(int bar) const {
  const std::size_t group = static_cast<std::size_t>(bar / 2);
  // A bar missing from either list counts as 0, so a new month's bars grow up from the bottom.
  const double after = group < target_.size() ? figureOf(target_[group], bar) : 0;
  // When no change is running, the target value is returned directly.
  if (!changing()) return after;
  const double before = group < from_.size() ? figureOf(from_[group], bar) : 0;
  return before + (after - before) * progress_;
}

int IncomeExpensePainter::barAt(double x, double y, double width, double height) const {
  const Frame frame = frameFor(width, height, target_);
  // A point above or below the plot hits nothing; within it, any height in a bar's column counts.
  if (y < frame.top || y > frame.bottom) return -1;
  const int groups = static_cast<int>(target_.size());
  for (int bar = 0; bar < 2 * groups; ++bar) {
    const double left = frame.barLeft(bar, groups);
    // Each column is widened by half the gap on both sides, so the gap between a group's two bars
    // splits evenly; where columns overlap, the lower-numbered bar wins.
    const double reach = frame.gap / 2;
    if (x >= left - reach && x <= left + frame.bar + reach) return bar;
  }
  return -1;
}

std::optional<std::string> IncomeExpensePainter::tooltipText(int bar) const {
  if (bar < 0 || bar >= static_cast<int>(2 * target_.size())) return std::nullopt;
  const std::string kind = bar % 2 == 0 ? "Income" : "Expenses";
  return kind + "\n" + amountText(symbol_, figureOf(target_[static_cast<std::size_t>(bar / 2)], bar));
}

void IncomeExpensePainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const {
  if (target_.empty() || width <= 0 || height <= 0) return;
  const Frame frame = frameFor(width, height, target_);
  const int groups = static_cast<int>(target_.size());
  paintAxis(cr, frame, symbol_, colors_);
  for (int bar = 0; bar < 2 * groups; ++bar) {
    // The value is clamped to 0..axisTop, so a negative or oversized value stays inside the plot.
    const double value = std::max(0.0, std::min(shownValue(bar), frame.axisTop));
    const double top = frame.yOf(value);
    roundedRectangle(cr, frame.barLeft(bar, groups), top, frame.bar, frame.bottom - top, kBarRadius);
    setSource(cr, bar % 2 == 0 ? colors_.income : colors_.expenses);
    cr->fill();
  }
  paintMonthLabels(cr, frame, target_, width, colors_);
  // The tooltip is drawn last, over the bars and labels. It anchors at the bar's drawn, animated
  // top but shows the target figure.
  if (const auto text = tooltipText(touched_)) {
    const double value = std::max(0.0, std::min(shownValue(touched_), frame.axisTop));
    paintTooltip(cr, *text, frame.barLeft(touched_, groups) + frame.bar / 2, frame.yOf(value), width);
  }
}

}  // namespace vandrelle
