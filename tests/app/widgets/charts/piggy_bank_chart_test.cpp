/*
 * Exercises the net-worth composition panel on top of the shared chart fixture. It covers the
 * layout switch at 460 pixels wide, empty and negative totals, hit testing of the two rings,
 * drawing at a small size, asynchronous history loads, a result that arrives after the panel is
 * destroyed, painting with no pictures, and screenshots. Most tests show the panel with the sample
 * accounts and holdings and pump the main loop until layout settles. They then read state through
 * the panel's accessors or through named widgets. The history tests first seed transactions, so
 * that the history button is offered.
 */
#include "app/widgets/charts/piggy_bank_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/widgets/theme_host.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/composition_pictures.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/widgets/charts/piggy_bank_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Adds seeding of dated records, plus helpers that read the history title and the visibility of a
// named widget inside the panel.
class PiggyBankChartScreenTest : public PiggyBankChartTest {
 protected:
  // Months of data in the store, so the history button offers itself.
  void seedHistory() {
    // Two salaries are booked on the cash account, in October and December 2026, giving the
    // balances of 3000 and then 4000 that the history test reads back.
    world_.seedAccount(ScreenWorld::account("cash"));
    world_.seedTransactions({
        ScreenWorld::transaction("salary-oct", "cash", 3000, true, "Salary", "EUR", localDate(2026, 10, 3)),
        ScreenWorld::transaction("salary-dec", "cash", 1000, true, "Salary", "EUR", localDate(2026, 12, 3)),
    });
  }

  std::string historyTitle() { return WidgetFinder::labelText(panel(), "history_title"); }
  // The result of findByName is dereferenced without a check, so the named widget must exist in
  // the panel.
  bool visible(const std::string& name) { return WidgetFinder::findByName(panel(), name)->is_visible(); }
};

TEST_F(PiggyBankChartScreenTest, ANarrowWindowStacksTheBodyAndAWideOneSetsItSideBySide) {
  struct Case {
    int width;
    bool compact;
    int bodyHeight;
  };
  // 459 and 460 straddle the breakpoint: below 460 the panel stacks its body at 420 pixels high,
  // and from 460 it sets the body side by side at 280.
  for (const Case c : {Case{459, true, 420}, Case{460, false, 280}}) {
    showPanel(sampleAccounts(), sampleHoldings(), c.width);
    ASSERT_TRUE(pumpUntil([&] { return panel().compact() == c.compact && panel().bodyHeight() == c.bodyHeight; }))
        << c.width << ": compact " << panel().compact() << ", body " << panel().bodyHeight();
    CompositionRingsCanvas& rings = panel().rings();
    // When stacked, the rings get only part of the body, so the check is a lower bound; side by
    // side they must fill the body height exactly.
    if (c.compact)
      EXPECT_GT(rings.get_allocated_height(), 0.55 * c.bodyHeight) << c.width;  // 6 parts of 10
    else
      EXPECT_EQ(rings.get_allocated_height(), c.bodyHeight) << c.width;
  }
}

TEST_F(PiggyBankChartScreenTest, AnEmptyStoreShowsOnlyTheTotalOfZeroAndANegativeNetIsInTheLiabilityColour) {
  // With no records, neither ring has sections, the centre and both summaries read €0 in the first
  // asset colour, and no legend caption is built.
  showPanel({}, {}, 900);
  EXPECT_TRUE(panel().rings().assetPainter().sections().empty());
  EXPECT_TRUE(panel().rings().liabilityPainter().sections().empty());
  EXPECT_EQ("€0", panel().rings().centreAmount());
  EXPECT_EQ(compositionAssetColor(0), panel().rings().centreColor());
  EXPECT_EQ("€0", WidgetFinder::labelText(*WidgetFinder::findByName(panel(), "summary_assets"), "summary_amount"));
  EXPECT_EQ("€0",
            WidgetFinder::labelText(*WidgetFinder::findByName(panel(), "summary_liabilities"), "summary_amount"));
  EXPECT_TRUE(WidgetFinder::findAllByName(panel(), "legend_caption").empty());

  // A single line of credit at -1250.5 makes the net negative: the centre rounds it to €-1,251 in
  // the theme's danger colour, and the only legend entry takes 100% of the liabilities.
  panel().setInputs({Account({.id = "card", .name = "Card", .type = "line_of_credit", .balance = -1250.5})}, {}, "EUR",
                    {});
  EXPECT_EQ("€-1,251", panel().rings().centreAmount());
  EXPECT_EQ(ThemeHost::instance().colors().danger, panel().rings().centreColor());
  EXPECT_EQ((std::vector<std::string>{"LIABILITIES"}), legendTexts("legend_caption"));
  EXPECT_EQ((std::vector<std::string>{"Card"}), legendTexts("legend_name"));
  EXPECT_EQ((std::vector<std::string>{"100%  (€1251)"}), legendTexts("legend_figures"));
}

TEST_F(PiggyBankChartScreenTest, HitTestsFindASectionOfEachRingAndNothingInTheHoleOrBetweenSections) {
  showPanel(sampleAccounts(), sampleHoldings(), 900);
  // Hit tests use canvas coordinates, so the wide layout and a laid-out canvas are awaited before
  // any point is computed.
  ASSERT_TRUE(pumpUntil([&] { return !panel().compact() && panel().rings().get_allocated_height() > 0; }));
  CompositionRingsCanvas& rings = panel().rings();
  ASSERT_FALSE(rings.assetPainter().sections().empty());
  ASSERT_FALSE(rings.liabilityPainter().sections().empty());

  const auto [assetX, assetY] = sectionMiddle(false, 1);
  // sectionsAt returns (asset index, liability index), with -1 for a ring that is not hit.
  EXPECT_EQ(std::make_pair(1, -1), rings.sectionsAt(assetX, assetY));
  const auto [liabilityX, liabilityY] = sectionMiddle(true, 0);
  EXPECT_EQ(std::make_pair(-1, 0), rings.sectionsAt(liabilityX, liabilityY));
  const double cx = rings.get_allocated_width() / 2.0;
  const double cy = rings.get_allocated_height() / 2.0;
  EXPECT_EQ(std::make_pair(-1, -1), rings.sectionsAt(cx, cy));  // the hole
  // On the border between the first two asset sections, in the gap.
  const auto arcs = donutArcs(rings.assetPainter().sections(), rings.assetPainter().holeRadius());
  // A point 0.0005 radians past the end of the first arc lies in the gap before the second arc.
  // Angles run clockwise from the top, which is why x adds the sine and y subtracts the cosine.
  const double border = arcs[0].end + 0.0005;
  const double distance = (arcs[0].inner + arcs[0].outer) / 2;
  EXPECT_EQ(std::make_pair(-1, -1),
            rings.sectionsAt(cx + distance * std::sin(border), cy - distance * std::cos(border)));
  EXPECT_EQ(std::make_pair(-1, -1), rings.sectionsAt(2, 2));  // outside the asset ring

  // A touch enlarges the section of its ring and keeps through new records.
  rings.signalTouched().emit(1, -1);
  EXPECT_EQ(1, panel().touchedAssetIndex());
  EXPECT_EQ(46, rings.assetPainter().sections()[1].radius);
  EXPECT_EQ("€6000", rings.assetPainter().sections()[1].title);
  // A touch on the liability ring clears the asset touch, and the touched liability section is
  // drawn at radius 36.
  rings.signalTouched().emit(-1, 0);
  EXPECT_EQ(-1, panel().touchedAssetIndex());
  EXPECT_EQ(0, panel().touchedLiabilityIndex());
  EXPECT_EQ(36, rings.liabilityPainter().sections()[0].radius);
  // Feeding the same records again keeps the touched liability index, so its section stays at
  // radius 36.
  panel().setInputs(sampleAccounts(), sampleHoldings(), "EUR", {});
  EXPECT_EQ(36, rings.liabilityPainter().sections()[0].radius);
}

// Builds the canvas by hand at 100 by 100 inside a glass card; the asset ring then takes the whole
// side and the liability ring takes 72 of it.
TEST_F(PiggyBankChartScreenTest, ARingsAreaOf100DrawsWithTheLiabilityRingInsideTheAssetRing) {
  auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  auto* card = Gtk::manage(new GlassCard());
  auto* rings = Gtk::manage(new CompositionRingsCanvas(*card));
  rings->set_size_request(100, 100);
  rings->set_halign(Gtk::ALIGN_CENTER);
  card->pack_start(*rings, Gtk::PACK_SHRINK);
  page->pack_start(*card, Gtk::PACK_SHRINK);
  page->show_all();
  const auto items = compositionItems(sampleAccounts(), sampleHoldings(), "EUR", {}, Color::fromRgb(0xE53935));
  // -1 for both touched indices means no section is enlarged.
  rings->setItems(items, -1, -1, "€");
  world_.show(*page);
  ASSERT_TRUE(waitForNextFrame(*rings));

  EXPECT_DOUBLE_EQ(100, rings->assetSide());
  EXPECT_DOUBLE_EQ(72, rings->liabilitySide());
  // The canvas is painted onto a fresh 100 by 100 ARGB surface, and every pixel whose byte 3 is
  // nonzero is counted. Byte 3 is alpha on a little-endian machine, and rows are get_stride bytes
  // apart. More than 1000 of the 10000 pixels must be drawn.
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 100, 100);
  rings->paint(Cairo::Context::create(surface));
  surface->flush();
  int painted = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (surface->get_data()[y * surface->get_stride() + 4 * x + 3] != 0) ++painted;
  EXPECT_GT(painted, 1000);
}

TEST_F(PiggyBankChartScreenTest, AHistoryLoadShowsItsKeyAndAFailedOneKeepsThePreviousTitle) {
  seedHistory();
  showPanel(sampleAccounts(), sampleHoldings(), 900);
  ASSERT_TRUE(pumpUntil([&] { return panel().historyButton().offered(); }));

  // showHistory starts an asynchronous load: the spinner replaces the rings at once, and loading()
  // turns false only after the main loop has run.
  panel().showHistory(std::string("last_6m"));
  EXPECT_TRUE(visible("chart_spinner"));
  EXPECT_FALSE(visible("composition_rings"));
  ASSERT_TRUE(pumpUntil([&] { return !panel().loading(); }));
  EXPECT_EQ("History: last_6m", historyTitle());
  EXPECT_TRUE(visible("history_title"));
  EXPECT_FALSE(visible("chart_title"));
  // October 3000, November 3000, December 4000 over the seven months kept.
  ASSERT_EQ(1u, panel().items().assets.size());
  EXPECT_EQ("Account cash", panel().items().assets[0].name);
  // 10000 / 3 is the three monthly balances, 3000 + 3000 + 4000, divided by three.
  EXPECT_DOUBLE_EQ(10000.0 / 3, panel().items().assetTotal);

  // New records change nothing while history is shown.
  panel().setInputs({}, {}, "EUR", {});
  EXPECT_DOUBLE_EQ(10000.0 / 3, panel().items().assetTotal);

  // 2026-13 names no month, so this load fails: the title of the last good load stays, and the
  // spinner gives way to the rings again.
  panel().showHistory(std::string("2026-13"));
  ASSERT_TRUE(pumpUntil([&] { return !panel().loading(); }));
  EXPECT_EQ("History: last_6m", historyTitle());
  EXPECT_FALSE(visible("chart_spinner"));
  EXPECT_TRUE(visible("composition_rings"));

  // Asking for no history before the year load finishes returns to the live view at once, with
  // loading already false and the live title shown.
  panel().showHistory(std::string("last_year"));
  panel().showHistory(std::nullopt);
  EXPECT_FALSE(panel().loading());
  EXPECT_FALSE(visible("chart_spinner"));
  EXPECT_TRUE(visible("chart_title"));
  EXPECT_EQ("Net Worth", WidgetFinder::labelText(panel(), "chart_title"));
}

TEST_F(PiggyBankChartScreenTest, AResultAfterThePanelIsDestroyedIsDropped) {
  seedHistory();
  showPanel(sampleAccounts(), sampleHoldings(), 900);
  ASSERT_TRUE(pumpUntil([&] { return panel().historyButton().offered(); }));
  panel().showHistory(std::string("last_year"));
  page().remove(panel());  // the panel is managed: removing it destroys it
  // Pumping until a second query finishes gives the first load's result the chance to arrive after
  // the panel is gone; the pending work must still run through.
  pumpWait(DatabaseService::getHistoricalPositions({"2026-10"}));
  EXPECT_TRUE(pumpPending());
}

TEST_F(PiggyBankChartScreenTest, AMissingPictureLeavesItsPlaceEmpty) {
  // A folder without assets/ in it.
  ScopedEnvironmentVariable noAssets("VANDRELLE_ASSET_DIR", std::filesystem::temp_directory_path().string());
  // With the asset folder pointed at a directory that has no pictures, the cache starts empty and
  // still holds no first picture after pending work has run.
  for (const auto& picture : kCompositionPictures)
    ASSERT_FALSE(CompositionPictureCache::instance().picture(picture.assetPath));
  pumpPending();
  ASSERT_TRUE(pumpUntil([&] {
    return !CompositionPictureCache::instance().picture(kCompositionPictures[0].assetPath);
  }));
  showPanel({}, {}, 900);  // paints with every picture absent
  EXPECT_TRUE(waitForNextFrame(panel().rings()));
}

// Screenshots kept in test-artifacts/ for a person to look at.
TEST_F(PiggyBankChartScreenTest, ScreenshotsInBothThemes) {
  seedHistory();
  for (const auto& [theme, themeName] :
       {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    for (const auto& [width, layout] : {std::pair{900, "wide"}, {420, "compact"}}) {
      showPanel(sampleAccounts(), sampleHoldings(), width, 760);
      // The compact layout is expected exactly below 460 pixels.
      ASSERT_TRUE(pumpUntil([&] { return panel().compact() == (width < 460); }));
      // Each picture must be loaded before the frame is captured, so that no place in the
      // screenshot is empty.
      for (const auto& picture : kCompositionPictures)
        ASSERT_TRUE(pumpUntil([&] { return bool(CompositionPictureCache::instance().picture(picture.assetPath)); }));
      ASSERT_TRUE(waitForNextFrame(world_.window()));
      saveScreenshot(world_.window(), std::string("composition_") + layout + "_" + themeName + ".png");
    }
    // After the inner loop, the panel shown is the last one, the compact one, and its history view
    // is captured too.
    ASSERT_TRUE(pumpUntil([&] { return panel().historyButton().offered(); }));
    panel().showHistory(std::string("last_6m"));
    ASSERT_TRUE(pumpUntil([&] { return !panel().loading(); }));
    ASSERT_TRUE(waitForNextFrame(world_.window()));
    saveScreenshot(world_.window(), std::string("composition_history_") + themeName + ".png");
  }
}

}  // namespace
}  // namespace vandrelle::testkit
