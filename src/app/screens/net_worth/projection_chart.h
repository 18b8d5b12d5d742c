#pragma once

#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "app/services/planning/projection_point.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/charts/line_chart_canvas.h"

namespace vandrelle {

// The projected net worth by year on a glass card 220 high, headed
// "Projected Net Worth (today's money)": the nominal value in the secondary
// colour (2.5 wide, drawn first) and the value in today's money in the
// primary colour (3 wide), straight segments without dots. Value labels
// ("1.5M", "25k") in a band of 50 on the right, "Y+0".."Y+n" along the
// bottom in a band of 26, horizontal grid lines only. Hovering a year shows
// "Nominal" and "Real" with their amounts. New points move in over 220 ms;
// the card fades in over 500 ms when first shown.
//
// Draws only what `setProjection` gave it. The card is one accessible
// element, "Projected net worth chart".
//
// Named "projection_chart"; children "projection_chart_title", "projection_canvas".
// Threads: main loop only.
class ProjectionChart : public ChartCard {
 public:
  static constexpr int kHeight = 220;

  ProjectionChart();
  ~ProjectionChart() override;

  // `points` must not be empty.
  void setProjection(std::vector<ProjectionPoint> points, std::string symbol);

  const std::vector<ProjectionPoint>& points() const { return points_; }
  LineChartCanvas& canvas() { return canvas_; }

 private:
  void applyLook();

  std::vector<ProjectionPoint> points_;
  std::string symbol_;
  sigc::connection themeChanged_;

  // Widgets
  Gtk::Label title_;
  LineChartCanvas canvas_;
};

}  // namespace vandrelle
