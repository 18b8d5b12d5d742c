/*
 * Implements the category donut fixture. The fixture builds a page holding one CategoryPieChart,
 * reads the legend's label texts, and moves the pointer onto a chosen section by using the same
 * arc geometry the donut's painter uses. Tests call showCard first, because every other helper
 * reads card_ or page_, which are null until then.
 */
#include "tests/app/widgets/charts/category_pie_chart_fixture.h"

#include <cmath>

#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// The figures are keyed by category name. Travel 1726 and Groceries 1250 add up to 2976, which
// gives shares of 58% and 42%.
CategoryTotals CategoryPieChartTest::groceriesAndTravel() {
  CategoryTotals figures = CategoryTotals::object();
  figures["Travel"] = 1726.0;
  figures["Groceries"] = 1250.0;
  return figures;
}

// The page and card are managed, so their parents own them. Figures are set before the page is
// shown, so the first layout already has sections.
void CategoryPieChartTest::showCard(const CategoryTotals& figures, int width, bool isIncome) {
  page_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  page_->set_name("chart_page");
  page_->set_border_width(16);
  card_ = Gtk::manage(new CategoryPieChart(world_.context(), isIncome));
  card_->setFigures(figures, "EUR");
  page_->pack_start(*card_, Gtk::PACK_SHRINK);
  world_.show(*page_, width);
  // The helper waits until the card is actually on screen, because size and pointer checks need a
  // real allocation.
  ASSERT_TRUE(waitUntilOnScreen(card_->card()));
}

// Rows are collected in widget-tree order, which is the legend's display order.
std::vector<std::string> CategoryPieChartTest::legendTexts(const std::string& name) {
  std::vector<std::string> texts;
  for (Gtk::Widget* row : WidgetFinder::findAllByName(*card_, "legend_row"))
    texts.push_back(WidgetFinder::labelText(*row, name));
  return texts;
}

void CategoryPieChartTest::touchSection(int index) {
  const DonutCanvas& donut = card_->donut();
  // Arcs are recomputed from the painter's current sections and hole radius, so the target matches
  // what is drawn.
  const auto arcs = donutArcs(donut.painter().sections(), donut.painter().holeRadius());
  const DonutArc& arc = arcs.at(static_cast<std::size_t>(index));
  // Halfway between the inner and outer radius lands inside the ring.
  const double distance = (arc.inner + arc.outer) / 2;
  // Angles run clockwise from 12 o'clock: x adds sin and y subtracts cos, because screen y grows
  // downwards. For example, a middle angle of 0 gives a point straight above the centre.
  const double x = donut.get_allocated_width() / 2.0 + distance * std::sin(arc.middle());
  const double y = donut.get_allocated_height() / 2.0 - distance * std::cos(arc.middle());
  // The point is rounded to the nearest pixel. donut() returns a const reference, but moving the
  // pointer needs a mutable widget.
  movePointerTo(const_cast<DonutCanvas&>(donut), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// (2,2) falls inside the page's 16-pixel border, outside the card and therefore off the donut.
void CategoryPieChartTest::movePointerOffTheDonut() { movePointerTo(*page_, 2, 2); }

}  // namespace vandrelle::testkit
