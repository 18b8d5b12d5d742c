/*
 * Builds the projection card, which packs a title and a line canvas into the card's glass body.
 * setProjection stores the points and symbol and derives the bounds and label steps from
 * projection_chart_axis. It gives the canvas the real values as its main line and the nominal
 * values as its one under-line. applyLook pushes theme colours into the canvas look and tooltip;
 * it runs once in the constructor and again on each theme change.
 */
#include "app/screens/net_worth/projection_chart.h"

#include "app/widgets/theme_host.h"
#include "app/screens/net_worth/projection_chart_axis.h"
#include "app/widgets/charts/label_font.h"
#include "app/widgets/charts/net_worth_chart_figures.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr EntranceMotion kEntrance{.duration = std::chrono::milliseconds(500), .slideY = 0.05};
constexpr double kRealWidth = 3;
constexpr double kNominalWidth = 2.5;
constexpr double kValueBand = 50;
constexpr double kYearBand = 26;
constexpr double kTooltipWidth = 120;

}  // namespace

ProjectionChart::ProjectionChart() : ChartCard("Projected net worth chart", kHeight, kEntrance) {
  set_name("projection_chart");
  title_.set_name("projection_chart_title");
  title_.set_text("Projected Net Worth (today's money)");
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  setLabelFont(title_, 13, Pango::WEIGHT_BOLD);
  addWidgetCss(title_, "color: @vd_textSecondary;");
  canvas_.set_name("projection_canvas");
  canvas_.get_accessible()->set_name("Projected net worth chart");
  canvas_.get_accessible()->set_role(Atk::ROLE_CHART);
  GlassCard& card = this->card();
  card.set_spacing(8);
  card.pack_start(title_, Gtk::PACK_SHRINK);
  card.pack_start(canvas_, Gtk::PACK_EXPAND_WIDGET);
  card.show_all();
  applyLook();
  // The slot captures this, so the destructor disconnects it before the members it touches are
  // destroyed.
  themeChanged_ = ThemeHost::instance().signalChanged().connect([this] { applyLook(); });
}

ProjectionChart::~ProjectionChart() { themeChanged_.disconnect(); }

void ProjectionChart::setProjection(std::vector<ProjectionPoint> points, std::string symbol) {
  points_ = std::move(points);
  symbol_ = std::move(symbol);
  // The axis spans both lines, so neither the real nor the nominal line is clipped.
  const projections::ProjectionAxis axis = projections::projectionAxis(points_);
  LineChartData data;
  std::vector<ChartPoint> nominal;
  for (const auto& point : points_) {
    data.points.push_back({static_cast<double>(point.year), point.realValue});
    nominal.push_back({static_cast<double>(point.year), point.nominalValue});
  }
  data.underLines = {std::move(nominal)};
  // The horizontal range always starts at 0 and ends at the last point's year, whatever year the
  // first point has; back() needs the non-empty points the header requires.
  data.bounds = {0, static_cast<double>(points_.back().year), axis.bottom, axis.top};
  data.valueStep = axis.gridStep;
  data.positionStep = projections::yearLabelStep(points_.back().year);
  // The grid step is captured by value, so the labels keep to the spacing worked out for this
  // data.
  data.valueLabel = [step = axis.gridStep](double value) { return networth::formatAxisValue(value, step); };
  data.positionLabel = [](double position) { return projections::yearLabel(position); };
  const LineChartData& current = canvas_.painter().data();
  // The label steps derive from the same points, so equal points, under-lines and bounds mean
  // equal steps; skipping setData then avoids replaying the move-in animation.
  if (current.points == data.points && current.underLines == data.underLines && current.bounds == data.bounds)
    return;  // nothing moved: no change to play
  canvas_.setData(std::move(data));
}

void ProjectionChart::applyLook() {
  const AppThemeColors& colors = ThemeHost::instance().colors();
  canvas_.setLook({
      .line = colors.primary,
      .lineWidth = kRealWidth,
      .smoothness = 0,
      .fill = false,
      .valueGrid = colors.divider.withOpacity(0.1),
      .positionGrid = colors.divider.withOpacity(0),
      .underLines = {{.color = colors.secondary, .width = kNominalWidth}},
      .rightBand = kValueBand,
      .bottomBand = kYearBand,
      .valueLabelColor = colors.textSecondary,
      .positionLabelColor = colors.textSecondary,
      .labelSize = 10,
      .valueLabelSize = 9,
  });
  canvas_.setTooltip({.box = colors.surfaceRaised, .text = colors.primary, .indicator = colors.primary,
                      .dotRing = colors.surface, .textSize = 13, .maxTextWidth = kTooltipWidth},
                     [this](int index) {
                       // The callback reads points_ at hover time, after setProjection may have
                       // replaced them, so an index outside the current points gives no lines.
                       if (index < 0 || index >= static_cast<int>(points_.size())) return std::vector<std::string>{};
                       return projections::projectionTooltip(points_[static_cast<std::size_t>(index)], symbol_);
                     });
}

}  // namespace vandrelle
