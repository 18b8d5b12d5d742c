/*
 * Covers the holding sheet's price look-up for the Stocks class against the fixture's price
 * server. Quotes are set with answerQuote and may be held until release, while quotedSymbols and
 * requests show what the sheet asked for. Each test opens a broker sheet, switches to Stocks and
 * types a symbol. It then pumps until the price field shows a value or the panel's answer count
 * reaches a number. The tests check that keystrokes collapse into one request and that stale or
 * cleared look-ups fill nothing. They also check that a picked date asks the chart endpoint, and
 * that closing mid look-up leaves later sheets alone.
 */
#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/holdings/holding_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class HoldingSheetLookupTest : public HoldingSheetTest {
 protected:
  void openStocks() {
    open(broker());
    choose("asset_class", "Stocks");
  }
};

// Four keystrokes in a row yield a single request, for APPL only, so the sheet waits for typing to
// stop before asking. The price 187.4 shows with two decimals as 187.40.
TEST_F(HoldingSheetLookupTest, TypingATickerLetterByLetterLooksUpTheWholeTickerOnce) {
  answerQuote("APPL", 187.4);
  openStocks();
  for (const char* typed : {"A", "AP", "APP", "APPL"}) type("symbol", typed);
  EXPECT_TRUE(spinnerShown());
  EXPECT_TRUE(panel().lookingUp());
  ASSERT_TRUE(pumpUntil([&] { return text("value") == "187.40"; }));
  EXPECT_FALSE(spinnerShown());
  EXPECT_EQ((std::vector<std::string>{"APPL"}), quotedSymbols());
  EXPECT_EQ(1u, world_.priceServer().requests().size());
}

// The spinner keeps its place while hidden, so a keystroke that shows or
// hides it redraws the row but never lays the sheet out again.
TEST_F(HoldingSheetLookupTest, TheSpinnerComingAndGoingLaysNothingOut) {
  openStocks();
  ASSERT_TRUE(waitForNextFrame(world_.window()));
  // Counts the panel's size allocations while the spinner is shown and hidden; any allocation
  // would mean a new layout.
  int layouts = 0;
  auto counted = panel().signal_size_allocate().connect([&](Gtk::Allocation&) { ++layouts; });
  type("symbol", "A");
  ASSERT_TRUE(waitForNextFrame(world_.window()));
  EXPECT_TRUE(spinnerShown());
  type("symbol", "");
  ASSERT_TRUE(waitForNextFrame(world_.window()));
  EXPECT_FALSE(spinnerShown());
  counted.disconnect();
  EXPECT_EQ(0, layouts);
}

// OLD is held while NEW answers. Once OLD is released, the panel counts two answers but keeps
// NEW's 20.00.
TEST_F(HoldingSheetLookupTest, TheAnswerToAnEarlierRequestIsDropped) {
  answerQuote("OLD", 10, true);
  answerQuote("NEW", 20);
  openStocks();
  type("symbol", "OLD");
  ASSERT_TRUE(pumpUntil([&] { return quotedSymbols().size() == 1; }));
  type("symbol", "NEW");
  ASSERT_TRUE(pumpUntil([&] { return text("value") == "20.00"; }));
  release("OLD");
  ASSERT_TRUE(pumpUntil([&] { return panel().lookupAnswers() == 2; }));
  EXPECT_EQ("20.00", text("value"));
  EXPECT_FALSE(spinnerShown());
}

TEST_F(HoldingSheetLookupTest, ClearingTheSymbolStopsTheSpinnerAndALateAnswerFillsNothing) {
  answerQuote("SLOW", 55, true);
  openStocks();
  type("symbol", "SLOW");
  ASSERT_TRUE(pumpUntil([&] { return quotedSymbols().size() == 1; }));
  // A symbol of only spaces counts as empty, so the look-up stops at once.
  type("symbol", "  ");
  EXPECT_FALSE(spinnerShown());
  EXPECT_FALSE(panel().lookingUp());
  release("SLOW");
  // The released SLOW answer still arrives and is counted, yet the price field stays empty.
  ASSERT_TRUE(pumpUntil([&] { return panel().lookupAnswers() == 1; }));
  EXPECT_EQ("", text("value"));
  EXPECT_FALSE(spinnerShown());
}

TEST_F(HoldingSheetLookupTest, PickingADateWithATickerAsksForThatDaysPrice) {
  answerQuote("MSFT", 410);
  openStocks();
  type("symbol", "MSFT");
  ASSERT_TRUE(pumpUntil([&] { return text("value") == "410.00"; }));
  // Drops the earlier quote request so the first recorded request is the one for the date.
  world_.priceServer().clearRequests();
  const auto day = std::chrono::local_days(std::chrono::year(2024) / 3 / 5);
  pickDate(day);
  EXPECT_TRUE(showsLabel("5/3/2024"));
  ASSERT_TRUE(pumpUntil([&] { return panel().lookupAnswers() == 2; }));
  const auto requests = world_.priceServer().requests();
  ASSERT_FALSE(requests.empty());
  // The query spans from 604800 seconds (7 days) before the day's start to 86400 seconds (1 day)
  // after, at a daily interval. The fixture answers only the quote path, so no historical price
  // arrives and 410.00 stays.
  const auto seconds = Clock::toEpochMilliseconds(LocalDateTime(day)) / 1000;
  EXPECT_EQ("/v8/finance/chart/MSFT", requests.front().path);
  EXPECT_EQ("period1=" + std::to_string(seconds - 604800) + "&period2=" + std::to_string(seconds + 86400) +
                "&interval=1d",
            requests.front().query);
  EXPECT_EQ("410.00", text("value")) << "no historical price: the current one";
}

TEST_F(HoldingSheetLookupTest, PickingADateWithoutATickerOnlySetsTheDate) {
  openStocks();
  pickDate(std::chrono::local_days(std::chrono::year(2024) / 3 / 5));
  EXPECT_TRUE(showsLabel("5/3/2024"));
  EXPECT_FALSE(panel().lookingUp());
  EXPECT_TRUE(world_.priceServer().requests().empty());
}

// A later sheet's own look-up, which has run its timer and been answered
// once it shows its price, serves as the point by which anything the closed
// sheet left running has had its time.
TEST_F(HoldingSheetLookupTest, ClosingDuringALookupOrItsTimerChangesNothing) {
  // HOLD is answered only after its sheet is dismissed. LATE is typed just before a second
  // dismiss, so its timer would fire with no sheet left. The final list holds HOLD and NEXT but no
  // LATE, so the closed sheet's timer sent nothing.
  answerQuote("HOLD", 1, true);
  answerQuote("NEXT", 2);
  openStocks();
  type("symbol", "HOLD");
  ASSERT_TRUE(pumpUntil([&] { return quotedSymbols().size() == 1; }));
  world_.modalHost().dismissAll();
  release("HOLD");

  openStocks();
  type("symbol", "LATE");  // its timer is running when the sheet closes
  world_.modalHost().dismissAll();

  openStocks();
  type("symbol", "NEXT");
  ASSERT_TRUE(pumpUntil([&] { return text("value") == "2.00"; }));
  EXPECT_EQ((std::vector<std::string>{"HOLD", "NEXT"}), quotedSymbols());
}

}  // namespace
}  // namespace vandrelle::testkit
