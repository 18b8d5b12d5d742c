/*
 * Builds a page box holding one net-worth chart card, shows it in the screen world's window and
 * moves the pointer over it for the chart tests. `monthlySeries` makes synthetic report rows.
 * `showChart` must run before `text`, `chart`, `page` or any pointer helper, because they
 * dereference the `chart_` and `page_` pointers it sets. Each call makes a fresh page and chart,
 * and the fields then point at the newest one. The pointer helpers turn the painter's pixel
 * position for a point, or a plain x, into whole pointer coordinates on the canvas.
 */
#include "tests/app/widgets/charts/net_worth_chart_fixture.h"

#include <algorithm>
#include <cmath>

#include "app/services/ledger/calendar_month.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// Example: count 3, first "2021-01", start 1000, step 250 gives 2021-01 at 1000, 2021-02 at 1250
// and 2021-03 at 1500; after the reverse, 2021-03 comes first.
std::vector<ReportRow> NetWorthChartTest::monthlySeries(int count, const std::string& first, double start,
                                                        double step) {
  std::vector<ReportRow> rows;
  CalendarMonth month = CalendarMonth::parse(first);
  // The month moves on in the loop's increment, so the row for index i is pushed before `month`
  // becomes the following month.
  for (int i = 0; i < count; ++i, month = month.next())
    rows.push_back({{"month", month.key()}, {"netWorth", start + i * step}});
  // Turns the rows newest first, so tests also exercise the chart's own sorting.
  std::reverse(rows.begin(), rows.end());
  return rows;
}

void NetWorthChartTest::showChart(NetWorthChart::Inputs inputs, int width) {
  // A new page is built on each call, so a test that calls this twice leaves `page_` and `chart_`
  // on the second card.
  page_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  page_->set_name("chart_page");
  page_->set_border_width(16);
  chart_ = Gtk::manage(new NetWorthChart(world_.context(), std::move(inputs)));
  page_->pack_start(*chart_, Gtk::PACK_SHRINK);
  world_.show(*page_, width);
  // Waits until the card is on screen before returning, so the canvas has its allocated size when
  // the pointer helpers read it.
  ASSERT_TRUE(waitUntilOnScreen(chart_->card()));
}

void NetWorthChartTest::showNetWorth(std::vector<ReportRow> series, int width) {
  showChart({.series = std::move(series), .currency = "EUR", .title = "Net Worth Trend", .showFilter = true}, width);
}

std::string NetWorthChartTest::text(const std::string& name) { return WidgetFinder::labelText(*chart_, name); }

void NetWorthChartTest::pointAtPoint(int index) {
  LineChartCanvas& canvas = chart_->canvas();
  // `pointPixel` yields an empty result when the canvas has no point at `index`; the assertion
  // below stops the helper in that case.
  const auto point = canvas.painter().pointPixel(index, canvas.get_allocated_width(), canvas.get_allocated_height());
  ASSERT_TRUE(point) << "no point " << index;
  // Rounds to the nearest pixel, e.g. 101.6 becomes 102 rather than being truncated to 101.
  movePointerTo(canvas, static_cast<int>(std::lround(point->x)), static_cast<int>(std::lround(point->y)));
}

void NetWorthChartTest::pointAtX(int x) {
  LineChartCanvas& canvas = chart_->canvas();
  // Integer halving, e.g. a canvas 301 high puts the pointer at y 150.
  movePointerTo(canvas, x, canvas.get_allocated_height() / 2);
}

// (2, 2) lies inside the page's 16-pixel border, so the pointer is on the page but outside the
// chart.
void NetWorthChartTest::movePointerOffTheChart() { movePointerTo(*page_, 2, 2); }

}  // namespace vandrelle::testkit
