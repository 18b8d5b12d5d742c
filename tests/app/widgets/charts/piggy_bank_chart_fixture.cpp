/*
 * Sets up the fixture for the composition panel tests: sample accounts and holdings in EUR, a page
 * box holding one `PiggyBankChart`, and helpers that read the panel back. `showPanel` must run
 * before `panel`, `page`, `legendTexts` or `sectionMiddle`, because these dereference the pointers
 * it sets. `legendTexts` collects label texts by widget name. `sectionMiddle` turns a section of
 * the asset or liability donut into a pixel point on the rings canvas, which a test can use to aim
 * the pointer.
 */
#include "tests/app/widgets/charts/piggy_bank_chart_fixture.h"

#include <cmath>

#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

std::vector<Account> PiggyBankChartTest::sampleAccounts() {
  // The balances include a negative credit line (-1300) and a home account of 0 that carries the
  // flat and the mortgage below.
  return {
      Account({.id = "checking", .name = "Everyday", .type = "checking", .balance = 4200, .currency = "EUR"}),
      Account({.id = "broker", .name = "Broker", .type = "broker", .balance = 9000, .currency = "EUR"}),
      Account({.id = "card", .name = "Credit card", .type = "line_of_credit", .balance = -1300, .currency = "EUR"}),
      Account({.id = "home", .name = "Home", .type = "equity", .balance = 0, .currency = "EUR"}),
      Account({.id = "savings", .name = "Savings", .type = "savings", .balance = 2500, .currency = "EUR"}),
  };
}

std::vector<InvestmentHolding> PiggyBankChartTest::sampleHoldings() {
  // Each holding is worth units times price: VWCE 50 * 120 = 6000 and BTC 0.05 * 60000 = 3000
  // together make the broker's 9000, while the flat is 210000 and the mortgage -150000.
  return {
      InvestmentHolding({.id = "vwce", .accountId = "broker", .symbol = "VWCE", .name = "World", .assetClass = "stocks",
                         .units = 50, .price = 120, .currency = "EUR"}),
      InvestmentHolding({.id = "btc", .accountId = "broker", .symbol = "BTC", .name = "Bitcoin",
                         .assetClass = "cryptos", .units = 0.05, .price = 60000, .currency = "EUR"}),
      InvestmentHolding({.id = "flat", .accountId = "home", .symbol = "", .name = "Flat", .assetClass = "real_estate",
                         .units = 1, .price = 210000, .currency = "EUR"}),
      InvestmentHolding({.id = "loan", .accountId = "home", .symbol = "", .name = "Mortgage",
                         .assetClass = "mortgage", .units = 1, .price = -150000, .currency = "EUR"}),
  };
}

void PiggyBankChartTest::showPanel(const std::vector<Account>& accounts,
                                   const std::vector<InvestmentHolding>& holdings, int width, int height) {
  page_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  page_->set_name("chart_page");
  page_->set_border_width(16);
  panel_ = Gtk::manage(new PiggyBankChart(world_.context()));
  // EUR is the base currency, with EUR at 1.0, USD at 1.1 and GBP at 0.85.
  panel_->setInputs(accounts, holdings, "EUR", {{"EUR", 1.0}, {"USD", 1.1}, {"GBP", 0.85}});
  page_->pack_start(*panel_, Gtk::PACK_SHRINK);
  world_.show(*page_, width, height);
  ASSERT_TRUE(waitUntilOnScreen(panel_->card()));
}

std::vector<std::string> PiggyBankChartTest::legendTexts(const std::string& name) {
  std::vector<std::string> texts;
  // Every widget found under `name` is cast to a label unchecked, so callers must pass a name that
  // only labels carry.
  for (Gtk::Widget* label : WidgetFinder::findAllByName(*panel_, name))
    texts.push_back(static_cast<Gtk::Label*>(label)->get_text());
  return texts;
}

std::pair<double, double> PiggyBankChartTest::sectionMiddle(bool liability, int index) {
  CompositionRingsCanvas& rings = panel_->rings();
  // `liability` chooses which ring's painter supplies the sections and the hole radius.
  const DonutPainter& painter = liability ? rings.liabilityPainter() : rings.assetPainter();
  const auto arcs = donutArcs(painter.sections(), painter.holeRadius());
  // `at` throws for an index outside the ring's arcs instead of reading past them.
  const DonutArc& arc = arcs.at(static_cast<std::size_t>(index));
  // Halfway between the inner and the outer radius, so the point sits in the middle of the ring's
  // thickness.
  const double distance = (arc.inner + arc.outer) / 2;
  // The angle runs clockwise from the top: with a canvas of 300 by 300, a middle radius of 70 and
  // an angle of pi/2, the point is (150 + 70, 150 - 0) = (220, 150).
  return {rings.get_allocated_width() / 2.0 + distance * std::sin(arc.middle()),
          rings.get_allocated_height() / 2.0 - distance * std::cos(arc.middle())};
}

}  // namespace vandrelle::testkit
