/*
 * Tests the value-history sheet and its editor as widgets. Each test stores a holding with the
 * rows it needs, opens the sheet through the fixture, then reads labels, drives the editor and its
 * date picker, and checks what the database holds afterwards. Some tests also save light and dark
 * screenshots of the sheet and the editor.
 */
#include "app/widgets/theme_host.h"
#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/snapshots/snapshot_manager_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::local_days;
using std::chrono::year;

// Builds a calendar day, such as day(2024, 3, 15) for 15 March 2024.
local_days day(int y, unsigned m, unsigned d) { return local_days(year(y) / m / d); }

TEST_F(SnapshotManagerTest, AHoldingWithoutRowsSaysHowToStart) {
  store(stock(), {});
  auto& sheet = open(stock());
  EXPECT_EQ("Value History", WidgetFinder::labelText(sheet, "snapshot_manager_title"));
  EXPECT_EQ("Xyz Corporation", WidgetFinder::labelText(sheet, "snapshot_manager_name"));
  auto& empty = WidgetFinder::requireByName(sheet, "snapshots_empty");
  EXPECT_TRUE(WidgetFinder::isShowing(empty));
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(empty, "No snapshots yet.\nAdd one to track value over time."));
  EXPECT_EQ("Add Snapshot", WidgetFinder::requireByName(sheet, "add_snapshot").get_accessible()->get_name());
}

TEST_F(SnapshotManagerTest, ShowsOneCardPerMonthNewestFirstAndOnlyHandEnteredOnesAct) {
  // March has an automatic row (9 × 180) and a hand-entered one (10 × 187.4); April has only an
  // automatic row.
  store(stock(), {row("auto-mar", "2024-03", "auto", 9, 180), row("man-mar", "2024-03", "manual"),
                  row("auto-apr", "2024-04", "auto", 10, 190)});
  auto& sheet = open(stock());
  EXPECT_EQ((std::vector<std::string>{"2024-04", "2024-03"}), shownMonths());
  Gtk::Widget& march = cardOf("2024-03");
  // March shows the hand-entered row: 10 × 187.40 = 1874.00, with the holding's currency code
  // placed before the amount.
  EXPECT_EQ("10.00 × EUR187.40", WidgetFinder::labelText(march, "snapshot_quantity"));
  EXPECT_EQ("EUR1874.00", WidgetFinder::labelText(march, "snapshot_total"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(march, "snapshot_badge"));
  auto& bin = WidgetFinder::requireByName(march, "snapshot_delete");
  EXPECT_EQ("Delete Snapshot 2024-03", std::string(bin.get_accessible()->get_name()));
  EXPECT_EQ("Delete Snapshot", std::string(bin.get_tooltip_text()));
  Gtk::Widget& april = cardOf("2024-04");
  EXPECT_EQ("AUTO", WidgetFinder::labelText(april, "snapshot_badge"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(april, "snapshot_delete"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(april, "snapshot_open")) << "an engine row takes no tap";
  WidgetFinder::click(april);
  ASSERT_TRUE(pumpPending());
  // A depth of one means only the sheet is stacked, so tapping an automatic card opened nothing.
  EXPECT_EQ(1u, world_.modalHost().depth());
  saveScreenshot(world_.window(), "snapshot_manager_light.png");
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(waitForNextFrame(sheet));
  saveScreenshot(world_.window(), "snapshot_manager_dark.png");
}

TEST_F(SnapshotManagerTest, ARealEstateHoldingShowsTheEnginesRowOfThisMonth) {
  const std::string now = toMonthKey(ScreenWorld::kNow);
  // For real estate, the automatic row wins in the current month, but the hand-entered row wins in
  // an earlier month, even though that month's automatic row has a price of 1.
  store(flat(), {row("man-now", now, "manual", 1, 250000), row("auto-now", now, "auto", 1, 251000),
                 row("man-old", "2026-11", "manual", 1, 249000), row("auto-old", "2026-11", "auto", 1, 1)});
  auto& sheet = open(flat());
  (void)sheet;
  EXPECT_EQ((std::vector<std::string>{now, "2026-11"}), shownMonths());
  EXPECT_EQ("AUTO", WidgetFinder::labelText(cardOf(now), "snapshot_badge"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(cardOf("2026-11"), "snapshot_badge"));
}

TEST_F(SnapshotManagerTest, AddingAMonthStoresAHandEnteredRowTheHoldingFollows) {
  store(stock(), {});
  open(stock());
  auto& dialog = openEditor();
  EXPECT_EQ("Add Snapshot", WidgetFinder::labelText(dialog, "snapshot_editor_title"));
  // A new row starts on the world's current month, which this test expects to read December 2026.
  EXPECT_EQ("December 2026", WidgetFinder::labelText(dialog, "month_row_text"));
  EXPECT_EQ("", fieldText("quantity"));
  EXPECT_EQ("", fieldText("total"));
  pickMonth(day(2024, 3, 15));
  EXPECT_EQ("March 2024", WidgetFinder::labelText(editor(), "month_row_text"));
  type("quantity", "10");
  type("price", "187.4");
  // The total is recalculated as the user types: 10 × 187.4 = 1874.00.
  EXPECT_EQ("1874.00", fieldText("total"));
  ASSERT_TRUE(waitForNextFrame(editor()));
  saveScreenshot(world_.window(), "snapshot_editor_light.png");
  const int before = invalidations();
  save();
  const auto rows = storedRows("xyz");
  const auto manual = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.month == "2024-03"; });
  ASSERT_NE(rows.end(), manual);
  EXPECT_EQ("manual", manual->source);
  EXPECT_EQ(10, manual->units);
  EXPECT_EQ(187.4, manual->pricePerUnit);
  EXPECT_EQ("EUR", manual->currency);
  // Only the length of the new id is checked, since it is generated when the row is saved.
  EXPECT_EQ(36u, manual->id.size());
  const InvestmentHolding holding = storedHolding("xyz");
  // Saving a hand-entered row also sets the holding's units and price to the row's numbers.
  EXPECT_EQ(10, holding.units());
  EXPECT_EQ(187.4, holding.price());
  // Rows run newest first, so the saved March 2024 row is expected last.
  ASSERT_TRUE(pumpUntil([&] { return !manager().rows().empty() && manager().rows().back().month == "2024-03"; }))
      << "the list reloads with the new row, its oldest month";
  EXPECT_FALSE(shownMonths().empty());
  EXPECT_TRUE(pumpUntil([&] { return invalidations() > before; }));
}

TEST_F(SnapshotManagerTest, AnEmptyQuantitySavesNoUnits) {
  store(stock(), {});
  open(stock());
  openEditor();
  type("price", "5");
  // An empty quantity reads as zero, so 0 × 5 gives a total of 0.00, and zero units are stored.
  EXPECT_EQ("0.00", fieldText("total"));
  save();
  const auto rows = storedRows("xyz");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(0, rows.front().units);
}

TEST_F(SnapshotManagerTest, EditingAHandEnteredRowStartsOnItAndAMovedRowKeepsItsId) {
  store(stock(), {row("man-mar", "2024-03", "manual")});
  open(stock());
  auto& dialog = openEditor("2024-03");
  EXPECT_EQ("Edit Snapshot", WidgetFinder::labelText(dialog, "snapshot_editor_title"));
  EXPECT_EQ("March 2024", WidgetFinder::labelText(dialog, "month_row_text"));
  // Stored numbers open in shortest form, so ten units read "10.0".
  EXPECT_EQ("10.0", fieldText("quantity"));
  EXPECT_EQ("187.4", fieldText("price"));
  EXPECT_EQ("", fieldText("total")) << "empty until a number changes";
  // Any day of May 2024 moves the row to that month, and the stored row keeps its id and its
  // manual source.
  pickMonth(day(2024, 5, 2));
  save();
  const auto rows = storedRows("xyz");
  const auto moved = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.id == "man-mar"; });
  ASSERT_NE(rows.end(), moved);
  EXPECT_EQ("2024-05", moved->month);
  EXPECT_EQ("manual", moved->source);
}

TEST_F(SnapshotManagerTest, PickingADayFetchesThatDaysPriceForAStock) {
  // The close is registered before the sheet opens, so the fetch triggered by the picked day finds
  // it.
  serveClose("XYZ", day(2024, 3, 15), 187.4);
  store(stock(), {});
  open(stock());
  openEditor();
  type("quantity", "2");
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(editor(), "fetch_price")));
  EXPECT_EQ("Fetch historical price", WidgetFinder::requireByName(editor(), "fetch_price").get_tooltip_text());
  pickMonth(day(2024, 3, 15));
  ASSERT_TRUE(pumpUntil([&] { return fieldText("price") == "187.40"; }));
  // The fetched price fills the field, and the total follows: 2 × 187.40 = 374.80.
  EXPECT_EQ("374.80", fieldText("total"));
  EXPECT_FALSE(editor().fetching());
}

TEST_F(SnapshotManagerTest, ClassesWithoutAMarketPriceOfferNoFetchAndAskForNone) {
  store(flat(), {});
  open(flat());
  openEditor();
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(editor(), "fetch_price")));
  pickMonth(day(2024, 3, 15));
  // Pending events are processed so that a fetch, if one were started, would already have been
  // recorded.
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(0u, chartRequests());
  EXPECT_EQ("", fieldText("price"));
}

TEST_F(SnapshotManagerTest, DeletingAsksFirstAndTakesTheEnginesRowsUpToTheNextHandEnteredOne) {
  store(stock(), {row("m1", "2024-01", "manual"), row("a2", "2024-02", "auto"), row("a3", "2024-03", "auto"),
                  row("m4", "2024-04", "manual")});
  open(stock());
  WidgetFinder::activate(WidgetFinder::requireByName(cardOf("2024-01"), "snapshot_delete"));
  // A depth of two means the confirmation is stacked above the sheet.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 2; }));
  EXPECT_EQ("Delete Snapshot", WidgetFinder::labelText(*world_.modalHost().topContent(), "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete this snapshot?",
            WidgetFinder::labelText(*world_.modalHost().topContent(), "confirmation_message"));
  answerConfirmation(false);
  ASSERT_TRUE(pumpPending());
  // Cancelling leaves all four rows stored.
  EXPECT_EQ(4u, storedRows("xyz").size());
  WidgetFinder::activate(WidgetFinder::requireByName(cardOf("2024-01"), "snapshot_delete"));
  answerConfirmation(true);
  // Only the removal of m1 and a2 is awaited here; the list is then checked for losing January.
  ASSERT_TRUE(pumpUntil([&] {
    const auto rows = storedRows("xyz");
    return std::none_of(rows.begin(), rows.end(), [](const auto& r) { return r.id == "m1" || r.id == "a2"; });
  }));
  ASSERT_TRUE(pumpUntil([&] {
    const auto months = shownMonths();
    return !months.empty() && std::find(months.begin(), months.end(), "2024-01") == months.end();
  }));
}

TEST_F(SnapshotManagerTest, AFailedSaveSaysSoAndClosesTheEditor) {
  store(stock(), {});
  open(stock());
  // The temporary trigger makes every insert into the snapshots table fail with the given message.
  pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.execute("CREATE TEMP TRIGGER failing_write BEFORE INSERT ON main.holding_snapshots"
                    " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  }));
  openEditor();
  type("quantity", "1");
  type("price", "2");
  // save still returns, because the editor closes on failure as well.
  save();
  ASSERT_TRUE(pumpUntil([&] { return world_.snackBarHost().current().has_value(); }));
  // The snack bar puts a fixed prefix before the database's own error message.
  EXPECT_EQ("Error saving snapshot: database or disk is full", world_.snackBarHost().current()->message);
  EXPECT_TRUE(storedRows("xyz").empty());
}

TEST_F(SnapshotManagerTest, TheEditorInTheDarkTheme) {
  store(stock(), {row("man-mar", "2024-03", "manual")});
  open(stock());
  openEditor("2024-03");
  type("quantity", "12");
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(waitForNextFrame(editor()));
  saveScreenshot(world_.window(), "snapshot_editor_dark.png");
  // The stored price stays while the quantity changes: 12 × 187.4 = 2248.80.
  EXPECT_EQ("2248.80", fieldText("total"));
}

}  // namespace
}  // namespace vandrelle::testkit
