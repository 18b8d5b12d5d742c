#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "app/widgets/charts/net_worth_chart.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A net-worth chart card on a page of the screen world.
class NetWorthChartTest : public ScreenWorldTest {
 protected:
  // `count` monthly rows from `first` ("yyyy-MM") on, the i-th worth
  // `start + i * step`, newest first (the chart sorts them).
  static std::vector<ReportRow> monthlySeries(int count, const std::string& first = "2021-01", double start = 1000,
                                              double step = 250);

  // Shows a card in a window `width` wide.
  void showChart(NetWorthChart::Inputs inputs, int width = 720);
  // The usual net-worth card: "Net Worth Trend" in EUR, filter on.
  void showNetWorth(std::vector<ReportRow> series, int width = 720);
  NetWorthChart& chart() { return *chart_; }
  Gtk::Box& page() { return *page_; }
  std::string text(const std::string& name);

  // Moves the X pointer over point `index` of the chart, or to `x` of the
  // line chart at its middle height, or off the chart onto the page.
  void pointAtPoint(int index);
  void pointAtX(int x);
  void movePointerOffTheChart();

 private:
  Gtk::Box* page_ = nullptr;       // managed by the window
  NetWorthChart* chart_ = nullptr;  // managed by the page
};

}  // namespace vandrelle::testkit
