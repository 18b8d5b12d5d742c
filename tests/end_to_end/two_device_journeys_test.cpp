// Two computers with their own folders, one account and one local server:
// each journey ends with both stores holding every row made on either
// computer, none twice, none that was deleted, and the balances right. The
// programs sync as a person makes them (the settings page's status tile,
// clicked through the X server); what a computer holds before its program
// starts is written through the engine on its data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "embedding/app_entry_point.h"
#include "tests/end_to_end/real_program.h"
#include "tests/end_to_end/two_device_journey.h"
#include "tests/support/main_loop_pump.h"

#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

constexpr char kSignOutQuestion[] =
    "Are you sure you want to sign out? Your device will stop syncing with the cloud, but your local data will "
    "remain safe.";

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

// A's edit is made while A is offline (its program's sync fails there),
// B adds and syncs meanwhile, and A comes back.
TEST_F(TwoDeviceJourney, AnEditMadeWhileAWasOfflineReachesBothOnceAIsBack) {
  signBothIn();
  addAccount(a_, "cash", "Cash");
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));

  ASSERT_NO_FATAL_FAILURE(setOffline(a_, true));
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  ASSERT_NO_FATAL_FAILURE(openSettingsOn(a_));
  const int refused = refusedRequests();
  ASSERT_NO_FATAL_FAILURE(tapStatusTile());
  EXPECT_TRUE(pumpUntil([&] { return refusedRequests() > refused; })) << programErrors();
  EXPECT_FALSE(accessible_->shows("Last sync completed")) << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(quit());
  addExpense(b_, "b-lunch", "cash", "B lunch", 12);
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));

  ASSERT_NO_FATAL_FAILURE(setOffline(a_, false));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));

  expectBothHold({"A coffee", "B lunch"}, {{"cash", -15.5}});
}

// B's program is new to the account but holds an account and transactions
// of its own: it signs in from the settings page, with the keyboard, and
// its first sync keeps what it held.
TEST_F(TwoDeviceJourney, BSigningInWhileHoldingItsOwnDataLosesNothingAndBothEndWithTheUnion) {
  const std::string user = registerOnA();
  addAccount(a_, "cash", "Cash");
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  addAccount(b_, "card", "Card");
  addExpense(b_, "b-lunch", "card", "B lunch", 12);
  addExpense(b_, "b-bus", "card", "B bus", 2.5);

  ASSERT_NO_FATAL_FAILURE(openSettingsOn(b_));
  ASSERT_NO_FATAL_FAILURE(syncFromTheStatusTile());  // its own anonymous account's first sync
  ASSERT_NO_FATAL_FAILURE(signInFromSettings(user));
  // The block says that the run merged, not that nothing happened.
  EXPECT_TRUE(pumpUntil([&] { return accessible_->shows("Merged changes from another device"); }))
      << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(quit());
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  expectBothHold({"A coffee", "B lunch", "B bus"}, {{"cash", -3.5}, {"card", -14.5}});
}

// B deletes one of A's rows; the deletion reaches A and neither side brings
// the row back in two more rounds.
TEST_F(TwoDeviceJourney, ARowThatBDeletedStaysDeletedForTwoMoreRounds) {
  signBothIn();
  addAccount(a_, "cash", "Cash");
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  addExpense(a_, "a-rent", "cash", "A rent", 500);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));
  deleteTransaction(b_, "a-rent", "cash");

  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));
  expectBothHold({"A coffee"}, {{"cash", -3.5}});

  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));
  expectBothHold({"A coffee"}, {{"cash", -3.5}});
}

// The per-table copies on the server keep every row they were ever sent: a
// run of B whose full-state exchange fails falls back to them, and must not
// bring back the row that B deleted, nor B's next run push it to A.
TEST_F(TwoDeviceJourney, AFailedFullStateExchangeBringsNoDeletedRowBack) {
  signBothIn();
  addAccount(a_, "cash", "Cash");
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  addExpense(a_, "a-rent", "cash", "A rent", 500);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));
  // The fallback fills the per-table copies.
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_, /*failingTheExchange=*/true));
  deleteTransaction(b_, "a-rent", "cash");
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  ASSERT_NO_FATAL_FAILURE(syncRoundWithAFailedExchange(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  expectBothHold({"A coffee"}, {{"cash", -3.5}});
}

// Signing out on B ends B's session only: A goes on syncing, and B keeps
// its local data.
TEST_F(TwoDeviceJourney, SigningOutOnBLeavesASyncing) {
  const std::string user = signBothIn();
  addAccount(a_, "cash", "Cash");
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));

  ASSERT_NO_FATAL_FAILURE(openSettingsOn(b_));
  ASSERT_NO_FATAL_FAILURE(pressWithKeys("Account Linked"));
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows(kSignOutQuestion); })) << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(pressWithKeys("Sign Out"));
  ASSERT_TRUE(pumpUntil([&] { return storedSessionUser(b_.supportFolder()) != user; }))
      << programErrors() << readFile(b_.supportFolder() / "preferences.json");
  ASSERT_NO_FATAL_FAILURE(quit());

  addExpense(a_, "a-lunch", "cash", "A lunch", 12);
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  EXPECT_EQ((std::vector<std::string>{"A coffee", "A lunch"}), storedDescriptions(a_));
  EXPECT_EQ((std::map<std::string, double>{{"cash", -15.5}}), storedBalances(a_));
  EXPECT_EQ(std::vector<std::string>{"A coffee"}, storedDescriptions(b_));
}

// A factor enrolled on A holds B's session to it: B's program leads to the
// verification page, and once the code is typed there B syncs again.
TEST_F(TwoDeviceJourney, AFactorOnALeadsBToTheVerificationPageAndThenBothHoldBoth) {
  signBothIn();
  addAccount(a_, "cash", "Cash");
  addExpense(a_, "a-coffee", "cash", "A coffee", 3.5);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(b_));
  const std::string secret = enrolFactorOnA();
  addExpense(a_, "a-tea", "cash", "A tea", 2);
  ASSERT_NO_FATAL_FAILURE(syncThroughTheEngine(a_));
  addExpense(b_, "b-lunch", "cash", "B lunch", 12);

  startOn(b_);
  const unsigned long window = waitForWindow();
  ASSERT_NE(0u, window) << programErrors();
  accessible_ = std::make_unique<AccessibleProgram>(VANDRELLE_APPLICATION_ID);
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows("Cancel & Sign Out"); }, std::chrono::seconds(30)))
      << programErrors() << accessible_->outline();
  input_ = std::make_unique<ProgramInput>(xServer_.display(), window);
  ASSERT_NO_FATAL_FAILURE(typeInto("Verification code", codeNow(secret)));
  input_->press(XK_Return);
  ASSERT_TRUE(pumpUntil([&] { return !accessible_->shows("Cancel & Sign Out"); }, std::chrono::seconds(10)))
      << programErrors() << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(quit());
  ASSERT_NO_FATAL_FAILURE(syncRound(b_));
  ASSERT_NO_FATAL_FAILURE(syncRound(a_));

  expectBothHold({"A coffee", "A tea", "B lunch"}, {{"cash", -17.5}});
}

}  // namespace
}  // namespace vandrelle::testkit
