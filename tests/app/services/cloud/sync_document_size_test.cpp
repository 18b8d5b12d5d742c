/*
 * Checks that estimateFullStateDocumentBytes, run inside a database session, stays close to the
 * byte length of the exported full-state document. It tests both an empty store and one filled
 * with an account, transactions, a holding and snapshots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/cloud/sync_document_size.h"
#include "app/services/ledger/database_service.h"
#include "tests/app/services/ledger/holdings_fixture.h"

namespace vandrelle {
namespace {

class SyncDocumentSize : public testkit::HoldingsTest {
 protected:
  // Runs the estimator on the database's own session and waits for its result.
  std::uint64_t estimate() {
    return await(DatabaseService::database().run(
        [](SqlSession& session) { return estimateFullStateDocumentBytes(session); }));
  }
  std::size_t exportedBytes() { return await(DatabaseService::exportToJson()).size(); }
};

// The estimate decides whether a document is written at all, so it must
// follow the exported text's size closely: for an empty store and for one
// that holds rows of every ledger kind, with tags, metadata and long text.
TEST_F(SyncDocumentSize, FollowsTheExportedTextWithinATenth) {
  // An empty store's estimate is taken before anything is inserted.
  const auto emptyEstimate = estimate();
  EXPECT_LT(emptyEstimate, 2000u) << "an empty store's document is a few hundred bytes";

  await(DatabaseService::insertAccount(account("acc-1", "EUR", 0, "Everyday checking")));
  std::vector<Transaction> rows;
  // The dates cycle over days 1 to 28 of April, so every one is valid. Each row carries a
  // description, metadata and two tags, so all these columns weigh in.
  for (int i = 0; i < 2000; ++i) {
    rows.emplace_back(Transaction::Fields{.id = "t-" + std::to_string(i),
                                          .accountId = "acc-1",
                                          .amount = 12.5 + i,
                                          .date = localDate(2024, 4, 1 + i % 28),
                                          .description = "Card payment at merchant number " + std::to_string(i),
                                          .category = "Groceries",
                                          .isIncome = i % 3 == 0,
                                          .currency = "EUR",
                                          .metadata = nlohmann::ordered_json{{"source", "csv"}},
                                          .tags = {"groceries", "weekly"}});
  }
  await(DatabaseService::insertTransactions(rows));
  storeHolding(holding("h-1", "acc-1", "stocks", 3, 100));
  for (int month = 1; month <= 12; ++month) {
    // Months are zero-padded, giving "2023-01" through "2023-12": twelve holding snapshots and
    // twelve account snapshots.
    const auto text = "2023-" + std::string(month < 10 ? "0" : "") + std::to_string(month);
    storeHoldingSnapshot("h-1", text, 100 + month, "auto");
    storeAccountSnapshot("acc-1", text, 1000 + month, "manual");
  }

  const auto estimated = static_cast<double>(estimate());
  const auto exported = static_cast<double>(exportedBytes());
  // The allowed gap is a tenth of the export. For an export of 500000 bytes, the estimate must
  // fall between 450000 and 550000.
  EXPECT_NEAR(exported, estimated, exported / 10) << "estimated " << estimated << ", exported " << exported;
  // At least 200 bytes for each of the 2000 transactions, 400000 in all, so an estimate that left
  // out transactions fails.
  EXPECT_GT(estimated, 200.0 * 2000) << "every transaction counts";
}

}  // namespace
}  // namespace vandrelle
