/*
 * Builds the two allocation donut cards for a test and moves the pointer over them. account and
 * holding make EUR records that use the id as every name. showCards puts a fresh page holding both
 * cards into the screen world, gives both cards the same inputs and waits until both are on
 * screen. Each showCards call replaces the page and both cards, so state the old cards held, such
 * as a history choice, does not carry over. The pointer helpers read the geometry of the current
 * donut painter, so they must run after showCards.
 */
#include "tests/app/widgets/charts/allocation_chart_fixture.h"

#include <cmath>

#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

Account AllocationChartTest::account(const std::string& id, const std::string& type, double balance) {
  return Account({.id = id, .name = id, .type = type, .balance = balance, .currency = "EUR"});
}

InvestmentHolding AllocationChartTest::holding(const std::string& id, const std::string& accountId,
                                               const std::string& assetClass, double value) {
  // One unit priced at value makes the holding worth value, whether positive or negative.
  return InvestmentHolding({.id = id,
                            .accountId = accountId,
                            .symbol = id,
                            .name = id,
                            .assetClass = assetClass,
                            .units = 1,
                            .price = value,
                            .currency = "EUR"});
}

std::vector<Account> AllocationChartTest::someAccounts() {
  return {account("broker", "broker", 1000), account("credit", "line_of_credit", -1500),
          account("checking", "checking", -200)};
}

std::vector<InvestmentHolding> AllocationChartTest::someHoldings() {
  return {holding("shares", "broker", "stocks", 6000), holding("painting", "broker", "art", -500)};
}

void AllocationChartTest::showCards(const std::vector<Account>& accounts,
                                    const std::vector<InvestmentHolding>& holdings, int width) {
  page_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
  page_->set_name("chart_page");
  page_->set_border_width(16);
  assets_ = Gtk::manage(new AssetClassAllocationChart(world_.context()));
  debts_ = Gtk::manage(new DebtAllocationChart(world_.context()));
  for (AllocationDonutCard* card : {assets_, debts_}) {
    // Both cards get the same records, EUR as the display currency, and a rate map where EUR is 1
    // and USD is 1.25.
    card->setInputs(accounts, holdings, "EUR", {{"EUR", 1.0}, {"USD", 1.25}});
    page_->pack_start(*card, Gtk::PACK_SHRINK);
  }
  world_.show(*page_, width, 1000);
  // A failed wait ends only this helper, since a fatal gtest assertion returns from the function
  // it is in.
  ASSERT_TRUE(waitUntilOnScreen(assets_->card()));
  ASSERT_TRUE(waitUntilOnScreen(debts_->card()));
}

std::vector<std::string> AllocationChartTest::legendTexts(AllocationDonutCard& card, const std::string& name) {
  std::vector<std::string> texts;
  // One text is taken per row, in the order findAllByName returns the rows, so the result lines up
  // with the legend.
  for (Gtk::Widget* row : WidgetFinder::findAllByName(card, "legend_row"))
    texts.push_back(WidgetFinder::labelText(*row, name));
  return texts;
}

bool AllocationChartTest::showing(AllocationDonutCard& card, const std::string& name) {
  return WidgetFinder::isShowing(WidgetFinder::requireByName(card, name));
}

void AllocationChartTest::touchSection(AllocationDonutCard& card, int index) {
  DonutCanvas& donut = card.donut();
  // The arcs come from the painter's current sections and hole radius, so a touched section's
  // larger radius moves its midpoint too. at() throws for an index past the last section.
  const auto arcs = donutArcs(donut.painter().sections(), donut.painter().holeRadius());
  const DonutArc& arc = arcs.at(static_cast<std::size_t>(index));
  const double distance = (arc.inner + arc.outer) / 2;
  // Angles run clockwise from the top. x adds d·sin and y subtracts d·cos because screen y grows
  // downward. For example, with middle() at π/2, an inner radius of 40 and an outer radius of 60,
  // the point lands 50 pixels right of the centre.
  const double x = donut.get_allocated_width() / 2.0 + distance * std::sin(arc.middle());
  const double y = donut.get_allocated_height() / 2.0 - distance * std::cos(arc.middle());
  // The pointer moves in whole pixels, so the point is rounded to the nearest one.
  movePointerTo(donut, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void AllocationChartTest::pointAtHole(AllocationDonutCard& card) {
  DonutCanvas& donut = card.donut();
  movePointerTo(donut, donut.get_allocated_width() / 2, donut.get_allocated_height() / 2);
}

void AllocationChartTest::pointOutsideTheRing(AllocationDonutCard& card) {
  DonutCanvas& donut = card.donut();
  // (2, 2) is near the box's corner, which is outside the ring whenever the ring's outer radius is
  // shorter than the corner's distance from the centre.
  movePointerTo(donut, 2, 2);
}

}  // namespace vandrelle::testkit
