/*
 * Tests how a CsvHoldingImportResult becomes the user-facing summary and whether it counts as a
 * change. Any nonzero holding or snapshot count makes changedHoldings true. Without one, the
 * message switches to a "No new holdings imported" form that reports duplicates and skipped rows
 * as invalid rows. accountsCreated appears in neither form.
 */
#include "app/services/data_exchange/holding_import_message.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(HoldingImportMessage, NamesEveryCountButTheAccountsCreated) {
  const CsvHoldingImportResult result{.holdingsCreated = 3, .holdingsUpdated = 4, .snapshotsCreated = 5,
                                      .snapshotsUpdated = 6, .skippedRows = 7, .duplicateCount = 8,
                                      .accountsCreated = 9};
  EXPECT_TRUE(changedHoldings(result));
  EXPECT_EQ("Holdings: +3 new, 4 updated \u2022 Snapshots: +5 new, 6 updated \u2022 8 duplicates skipped \u2022 "
            "7 rows skipped",
            holdingImportMessage(result));
}

TEST(HoldingImportMessage, SaysNothingWasImportedWhenNoHoldingOrSnapshotChanged) {
  const CsvHoldingImportResult result{.skippedRows = 2, .duplicateCount = 1, .accountsCreated = 1};
  EXPECT_FALSE(changedHoldings(result));
  EXPECT_EQ("No new holdings imported \u2022 1 duplicates \u2022 2 invalid rows", holdingImportMessage(result));
  // Pointers to members let one loop set each of the four counts alone on a default result,
  // showing that any single one is enough to count as a change.
  for (auto changed : {&CsvHoldingImportResult::holdingsCreated, &CsvHoldingImportResult::holdingsUpdated,
                       &CsvHoldingImportResult::snapshotsCreated, &CsvHoldingImportResult::snapshotsUpdated}) {
    CsvHoldingImportResult one;
    one.*changed = 1;
    EXPECT_TRUE(changedHoldings(one));
  }
}

}  // namespace
}  // namespace vandrelle
