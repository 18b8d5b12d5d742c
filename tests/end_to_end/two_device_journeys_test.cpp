// Two computers with their own folders, one account and one local server:
// each journey ends with both stores holding every row made on either
// computer, none twice, none that was deleted, and the balances right. The
// programs sync as a person makes them (the settings page's status tile,
// clicked through the X server); what a computer holds before its program
// starts is written through the engine on its data folder.
#include <gtest/gtest.h>

#include "tests/end_to_end/two_device_journey.h"

namespace vandrelle::testkit {
namespace {

TEST_F(TwoDeviceJourney, BothAddATransactionAndBothEndWithBoth) {
  signBothIn();
  addAccount(a_, "cash", "Cash");
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  addExpense(b_, "b-lunch", "cash", "B lunch", 12);

  ASSERT_NO_FATAL_FAILURE(syncRound(a_));
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  expectBothHold({"A coffee", "B lunch"}, {{"cash", -15.5}});
}

}  // namespace
}  // namespace vandrelle::testkit
