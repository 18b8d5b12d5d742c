/*
 * Drives the real holding sheet through its fixture against the live store: fields are typed, the
 * sheet is saved, and holdings, monthly snapshots and balances are read back through
 * DatabaseService. To test failures, a temporary SQL trigger on the store's own connection aborts
 * one kind of statement. This shows that the sheet stays open with its text and that the old rows
 * survive. Snapshot ids are compared as sets before and after a save, which tells kept rows from
 * rebuilt ones.
 */
#include <gdk/gdkkeysyms.h>

#include <set>

#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/holdings/holding_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"

namespace vandrelle::testkit {
namespace {

class HoldingSheetSaveTest : public HoldingSheetTest {
 protected:
  // A flat bought on 15 January 2024 for 300,000 at 3 % a year, with its
  // timeline to this month.
  static InvestmentHolding flat() {
    return InvestmentHolding({.id = "flat", .accountId = "e", .name = "Flat", .assetClass = "real_estate",
                              .units = 1, .price = 300000, .currency = "EUR", .costBasis = 300000,
                              .appreciationRate = 3, .acquisitionDate = localDate(2024, 1, 15)});
  }

  // Makes the store's own connection refuse one kind of statement, as a
  // failing disk would, until stopFailing.
  void failStatements(const std::string& event, const std::string& table) {
    // The trigger is TEMP, so it lives only on the store's connection and vanishes with it. Its
    // fixed name allows one at a time. The RAISE message reaches the user as the snack bar's error
    // text.
    pumpWait(DatabaseService::database().run([event, table](SqlSession& session) {
      session.execute("CREATE TEMP TRIGGER failing_write BEFORE " + event + " ON main." + table +
                      " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }));
  }
  void stopFailing() {
    // Drops the trigger by the name failStatements gave it, so it belongs only after that call.
    pumpWait(DatabaseService::database().run(
        [](SqlSession& session) { session.execute("DROP TRIGGER temp.failing_write"); }));
  }

  std::set<std::string> snapshotIds(const std::string& holdingId) {
    // A set ignores the newest-first order of the rows, so only which rows exist is compared.
    std::set<std::string> ids;
    for (const auto& row : snapshotsOf(holdingId)) ids.insert(row.id);
    return ids;
  }

  double balanceOf(const std::string& accountId) {
    // The balance comes from the stored accounts rather than the sheet. An unknown id records a
    // failure and returns 0 instead of stopping the test.
    for (const auto& account : pumpWait(DatabaseService::getAccounts()))
      if (account.id() == accountId) return account.balance();
    ADD_FAILURE() << "no account " << accountId;
    return 0;
  }
};

TEST_F(HoldingSheetSaveTest, CashStoresTheAmountAsUnitsAtPriceOneRefreshesAndCloses) {
  world_.seedAccount(broker());
  open(broker());
  type("name", "Euro cash");
  type("units", "500");
  // The refresh count is taken before saving; waiting for it to grow shows the save invalidated
  // the views.
  const int before = invalidations();
  save();
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_TRUE(pumpUntil([&] { return invalidations() > before; }));
  const auto holdings = holdingsOf("b");
  ASSERT_EQ(1u, holdings.size());
  const auto& cash = holdings.front();
  // The sheet gives a generated id of 36 characters.
  EXPECT_EQ(36u, cash.id().size());
  EXPECT_EQ("cash", cash.assetClass());
  EXPECT_EQ(500, cash.units());
  EXPECT_EQ(1, cash.price());
  EXPECT_EQ(1, cash.costBasis());
  EXPECT_EQ("EUR", cash.currency());
  // Nothing sets a region for cash, and it is stored as "global".
  EXPECT_EQ("global", cash.region());
  // The balance is the 500 units at price 1.
  EXPECT_DOUBLE_EQ(500, balanceOf("b"));
}

// Typed through the X server: the units keep the text as typed, and Enter
// with a number the store would misread saves nothing and marks the field.
TEST_F(HoldingSheetSaveTest, TypedUnitsStayAsTypedAndUnreadableOnesSaveNothing) {
  world_.seedAccount(broker());
  open(broker());
  type("name", "Euro cash");
  LabeledTextField& units = field("units");
  ASSERT_TRUE(waitUntilOnScreen(units.entry()));
  units.entry().grab_focus();
  // Ctrl+A before each text makes the new typing replace the old. Both texts hold a comma, and the
  // second also letters and blanks.
  for (const std::string typed : {"12,50", " 12a,5 "}) {
    pressKeyThroughX(world_.window(), GDK_KEY_a, GDK_CONTROL_MASK);
    typeThroughX(world_.window(), typed);
    // The entry must show the text exactly as typed, so nothing is filtered while typing; the
    // refusal comes only on Enter.
    ASSERT_TRUE(pumpUntil([&] { return units.text() == typed; })) << "shows \"" << units.text() << "\"";
    pressKeyThroughX(world_.window(), GDK_KEY_Return);
    ASSERT_TRUE(pumpUntil([&] { return units.isRefused(); })) << typed;
    EXPECT_EQ(LabeledTextField::kNotANumber, units.error());
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(holdingsOf("b").empty()) << typed;
  }
}

TEST_F(HoldingSheetSaveTest, EnterInAFieldSaves) {
  world_.seedAccount(broker());
  open(broker());
  type("name", "Euro cash");
  type("units", "20");
  field("units").entry().grab_focus();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(1u, holdingsOf("b").size());
}

TEST_F(HoldingSheetSaveTest, RealEstateGetsItsMonthlyTimelineFromTheAcquisitionMonth) {
  world_.seedAccount(equity());
  open(equity());
  type("name", "Flat");
  type("value", "300000");
  type("rate", "3");
  pickDate(std::chrono::local_days(std::chrono::year(2024) / 1 / 15));
  save();
  ASSERT_TRUE(waitUntilClosed());
  const auto holdings = holdingsOf("e");
  ASSERT_EQ(1u, holdings.size());
  // The first row is the newest, the last the acquisition month.
  const auto rows = snapshotsOf(holdings.front().id());  // newest first
  ASSERT_EQ(36u, rows.size()) << "January 2024 to December 2026";
  EXPECT_EQ("2024-01", rows.back().month);
  EXPECT_EQ("manual", rows.back().source);
  EXPECT_DOUBLE_EQ(300000, rows.back().pricePerUnit);
  // Every month after the first is generated, not entered.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_EQ("auto", rows[i].source) << rows[i].month;
  EXPECT_EQ("2026-12", rows.front().month);
  // The holding's price is the newest month's price.
  EXPECT_DOUBLE_EQ(rows.front().pricePerUnit, holdings.front().price());
  EXPECT_DOUBLE_EQ(300000, holdings.front().costBasis());
}

TEST_F(HoldingSheetSaveTest, AnAppreciatingClassWithoutADateAsksForOneAndWritesNothing) {
  world_.seedAccount(equity());
  open(equity());
  type("name", "Flat");
  type("value", "300000");
  save();
  ASSERT_TRUE(world_.snackBarHost().current());
  // The prompt stays up for four seconds, and the saving state is already cleared so the user can
  // pick a date and save again.
  EXPECT_EQ("Please select an acquisition date", world_.snackBarHost().current()->message);
  EXPECT_EQ(std::chrono::milliseconds(4000), world_.snackBarHost().current()->duration);
  EXPECT_TRUE(sheetOpen());
  EXPECT_FALSE(panel().saving());
  EXPECT_TRUE(holdingsOf("e").empty());
}

TEST_F(HoldingSheetSaveTest, ARateChangeAloneKeepsEverySnapshot) {
  world_.seedAccount(equity());
  world_.seedHolding(flat());
  // The seeded flat already has its 36 monthly rows.
  const auto before = snapshotIds("flat");
  ASSERT_EQ(36u, before.size());
  open(equity(), flat());
  type("rate", "4");
  save();
  ASSERT_TRUE(waitUntilClosed());
  // The same ids mean no row was deleted or rewritten.
  EXPECT_EQ(before, snapshotIds("flat"));
  EXPECT_EQ(4, holdingsOf("e").at(0).appreciationRate());
}

TEST_F(HoldingSheetSaveTest, ANewCostBasisRebuildsTheTimeline) {
  world_.seedAccount(equity());
  world_.seedHolding(flat());
  const auto before = snapshotIds("flat");
  open(equity(), flat());
  type("value", "350000");
  save();
  ASSERT_TRUE(waitUntilClosed());
  const auto rows = snapshotsOf("flat");
  ASSERT_EQ(36u, rows.size());
  // Not one old id survives: the rebuild replaces every row, in the same 36 months.
  for (const auto& row : rows) EXPECT_FALSE(before.contains(row.id)) << row.month;
  // The oldest row starts from the new cost basis.
  EXPECT_DOUBLE_EQ(350000, rows.back().pricePerUnit);
  EXPECT_DOUBLE_EQ(350000, holdingsOf("e").at(0).costBasis());
}

TEST_F(HoldingSheetSaveTest, ARebuildFailingInTheStoreKeepsTheOldRowsAndTheSheet) {
  world_.seedAccount(equity());
  world_.seedHolding(flat());
  const auto before = snapshotIds("flat");
  open(equity(), flat());
  type("value", "350000");
  // Inserting snapshots fails, so the rebuild cannot write its new rows.
  failStatements("INSERT", "holding_snapshots");
  save();
  // The save ends in failure; waiting on the saving flag avoids waiting for a close that never
  // comes.
  ASSERT_TRUE(pumpUntil([&] { return !panel().saving(); }));
  ASSERT_TRUE(world_.snackBarHost().current());
  EXPECT_EQ("Error saving holding: database or disk is full", world_.snackBarHost().current()->message);
  EXPECT_TRUE(sheetOpen());
  // The typed value and the update label survive, so the user can retry as it stands.
  EXPECT_EQ("350000", text("value"));
  EXPECT_EQ("Update Holding", saveButtonName());
  // The old rows remain, as if the rebuild never began.
  EXPECT_EQ(before, snapshotIds("flat"));
}

TEST_F(HoldingSheetSaveTest, AFailedAddSavedAgainReplacesTheFirstAttempt) {
  world_.seedAccount(equity());
  open(equity());
  type("name", "Plot");
  type("value", "80000");  // no rate: the add writes no timeline, the second step does
  pickDate(std::chrono::local_days(std::chrono::year(2025) / 6 / 1));
  // The holding's insert succeeds; the following update to it fails.
  failStatements("UPDATE", "investment_holdings");
  save();
  ASSERT_TRUE(pumpUntil([&] { return !panel().saving(); }));
  EXPECT_TRUE(sheetOpen());
  ASSERT_EQ(1u, holdingsOf("e").size()) << "the insert before the failure stays";
  stopFailing();
  save();
  ASSERT_TRUE(waitUntilClosed());
  // The retry updates the row kept from the first attempt instead of inserting a second one.
  EXPECT_EQ(1u, holdingsOf("e").size());
}

TEST_F(HoldingSheetSaveTest, TwoQuickPressesSaveOnce) {
  world_.seedAccount(broker());
  open(broker());
  type("name", "Euro cash");
  type("units", "5");
  save();
  // Right after the press, the save is still running and shows it on the button.
  EXPECT_TRUE(panel().saving());
  EXPECT_EQ("Saving...", saveButtonName());
  EXPECT_FALSE(WidgetFinder::requireByName(panel(), "save_button").get_sensitive());
  // A second submit while saving must add nothing.
  panel().submit();
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(1u, holdingsOf("b").size());
}

TEST_F(HoldingSheetSaveTest, AHoldingWithoutStoredDateStartsAtItsOldestMonthAndKeepsItsRows) {
  world_.seedAccount(equity());
  auto undated = InvestmentHolding({.id = "u", .accountId = "e", .name = "Cabin", .assetClass = "real_estate",
                                    .units = 1, .price = 90000, .currency = "EUR", .costBasis = 90000,
                                    .appreciationRate = 2});
  // Seeding the holding gives it one snapshot of its own, hence three rows with the two below.
  world_.seedHolding(undated);
  for (const char* month : {"2023-05", "2024-09"}) {
    pumpWait(DatabaseService::insertHoldingSnapshot(HoldingSnapshotsCompanion{
        .id = std::string("s-") + month, .holdingId = std::string("u"), .month = std::string(month),
        .units = 1.0, .pricePerUnit = 90000.0, .currency = std::string("EUR"), .source = std::string("manual")}));
  }
  const auto before = snapshotIds("u");
  ASSERT_EQ(3u, before.size());
  open(equity(), undated);
  // With no stored date, the sheet shows the oldest snapshot month, May 2023, as the day.
  ASSERT_TRUE(pumpUntil([&] { return showsLabel("1/5/2023"); }));
  type("name", "Lake cabin");
  save();
  ASSERT_TRUE(waitUntilClosed());
  // Editing only the name leaves the inferred day unchanged, so no row is rebuilt.
  EXPECT_EQ(before, snapshotIds("u"));
  EXPECT_EQ("Lake cabin", holdingsOf("e").at(0).name());
}

}  // namespace
}  // namespace vandrelle::testkit
