/*
 * Compares the two devices' stores. B's state comes from exporting its database to JSON and
 * passing it through sharedStateOf; A's comes from the driver's sharedState. expectBothHold checks
 * that the two documents are equal, that both hold the expected transaction and account ids, and
 * that each account's balance matches on both sides.
 */
#include "tests/app/screens/auth/two_devices_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/ledger/database_service.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

// Collects the "id" of each row in the named list and sorts the result, so the comparisons do not
// depend on the order a store lists its rows in. Duplicate ids are kept, so a row held twice makes
// the lists differ.
std::vector<std::string> TwoDevicesTest::idsOf(const nlohmann::json& state, const char* list) {
  std::vector<std::string> ids;
  for (const auto& row : state[list]) ids.push_back(row["id"]);
  std::sort(ids.begin(), ids.end());
  return ids;
}

nlohmann::json TwoDevicesTest::stateHere() {
  return sharedStateOf(nlohmann::json::parse(pumpWait(DatabaseService::exportToJson())));
}

// Looks the account up among B's accounts by id. When none matches, it records a non-fatal failure
// and returns 0, so the test goes on.
double TwoDevicesTest::balanceHere(const std::string& accountId) {
  for (const auto& account : pumpWait(DatabaseService::getAccounts()))
    if (account.id() == accountId) return account.balance();
  ADD_FAILURE() << "no account " << accountId << " on B";
  return 0;
}

void TwoDevicesTest::expectBothHold(std::vector<std::string> transactions,
                                    const std::map<std::string, double>& spent) {
  // Sorted so that it compares equal to idsOf's sorted lists.
  std::sort(transactions.begin(), transactions.end());
  const auto onA = a_.sharedState();
  const auto onB = stateHere();
  EXPECT_EQ(onA, onB) << "the devices differ";
  // std::map iterates its keys in order, so this list comes out sorted, like idsOf's result.
  std::vector<std::string> accounts;
  for (const auto& [id, amount] : spent) {
    accounts.push_back(id);
    // Expenses lower a balance, so an account with 5 spent must show -5 on device A, read through
    // the driver's "balance" command.
    EXPECT_DOUBLE_EQ(-amount, a_.command("balance " + id)["balance"].get<double>()) << "A " << id;
    EXPECT_DOUBLE_EQ(-amount, balanceHere(id)) << "B " << id;
  }
  for (const auto* state : {&onA, &onB}) {
    EXPECT_EQ(transactions, idsOf(*state, "transactions")) << (state == &onA ? "A" : "B");
    EXPECT_EQ(accounts, idsOf(*state, "accounts")) << (state == &onA ? "A" : "B");
  }
}

}  // namespace vandrelle::testkit
