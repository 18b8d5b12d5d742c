/*
 * Builds the closing message of a transactions import from the result's counts, joined by a space,
 * a bullet and a space.
 */
#include "app/services/data_exchange/transaction_import_message.h"

#include <string_view>

namespace vandrelle {
namespace {

constexpr std::string_view kTransactionMessageSeparator = " \u2022 ";

}  // namespace

std::string transactionImportMessage(const CsvTransactionImportResult& result, int linked) {
  using std::to_string;
  const std::string sep(kTransactionMessageSeparator);
  // With 0 imported, skipped 2 and 1 duplicate, the short form reads "No new transactions imported
  // • 1 duplicates • 2 invalid rows"; auto-categorized and linked counts are left out.
  if (result.importedCount == 0) {
    return "No new transactions imported" + sep + to_string(result.duplicateCount) + " duplicates" + sep +
           to_string(result.skippedRows) + " invalid rows";
  }
  return "Imported " + to_string(result.importedCount) + " transactions" + sep + to_string(result.duplicateCount) +
         " duplicates skipped" + sep + to_string(result.skippedRows) + " rows skipped" + sep +
         to_string(result.autoCategorizedCount) + " auto-categorized" + sep + to_string(linked) +
         " debt links resolved";
}

}  // namespace vandrelle
