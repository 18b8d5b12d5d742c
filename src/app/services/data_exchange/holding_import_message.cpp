/*
 * Builds the summary line shown after a holdings import from the counts in a
 * CsvHoldingImportResult. It picks one of two wordings depending on whether anything was created
 * or updated.
 */
#include "app/services/data_exchange/holding_import_message.h"

namespace vandrelle {
namespace {

// A bullet with a space on either side, placed between the parts of the message.
constexpr std::string_view kSeparator = " \u2022 ";

}  // namespace

bool changedHoldings(const CsvHoldingImportResult& result) {
  return result.holdingsCreated > 0 || result.holdingsUpdated > 0 || result.snapshotsCreated > 0 ||
         result.snapshotsUpdated > 0;
}

std::string holdingImportMessage(const CsvHoldingImportResult& result) {
  using std::to_string;
  const std::string sep(kSeparator);
  // When nothing changed, only duplicates and invalid rows are reported, and the word "skipped" is
  // left out.
  if (!changedHoldings(result)) {
    return "No new holdings imported" + sep + to_string(result.duplicateCount) + " duplicates" + sep +
           to_string(result.skippedRows) + " invalid rows";
  }
  return "Holdings: +" + to_string(result.holdingsCreated) + " new, " + to_string(result.holdingsUpdated) +
         " updated" + sep + "Snapshots: +" + to_string(result.snapshotsCreated) + " new, " +
         to_string(result.snapshotsUpdated) + " updated" + sep + to_string(result.duplicateCount) +
         " duplicates skipped" + sep + to_string(result.skippedRows) + " rows skipped";
}

}  // namespace vandrelle
