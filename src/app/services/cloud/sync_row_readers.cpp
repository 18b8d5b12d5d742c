/*
 * Turns one remote JSON row into a local account, holding or transaction, or into a snapshot
 * companion, reading each column through CloudRowFields for that table. A column that is absent
 * falls back to a fixed default, such as "EUR" for currency, 0 for numbers and "" for ids. A few
 * columns need more than a plain read: tags are split from a comma-joined text, metadata is kept
 * only when it is a JSON object, and a transaction with no date takes the current time. The five
 * readers share no state and may be called in any order.
 */
#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/cloud_row_fields.h"
#include "app/services/cloud/sync_cloud_tables.h"

namespace vandrelle {
namespace {

// Tags travel as one text joined with ","; empty parts are dropped, the
// others kept as they are (not trimmed).
std::vector<std::string> tagsOf(const std::string& joined) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  // `<=` lets the part after the last comma be read. Trace of "a,,b,": it keeps "a", skips the
  // empty part at 2, keeps "b", and the empty tail at 5 ends the loop; "" gives no tags.
  while (start <= joined.size()) {
    auto comma = joined.find(',', start);
    if (comma == std::string::npos) comma = joined.size();
    // An empty part between two commas, or at either end, is dropped; spaces are kept.
    if (comma > start) tags.push_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  return tags;
}

std::optional<nlohmann::ordered_json> metadataOf(const CloudRowFields& fields) {
  // A string, array, number or null under "metadata" gives nullopt, the same as an absent column.
  const auto* value = fields.present("metadata");
  return value && value->is_object() ? std::optional(nlohmann::ordered_json(*value)) : std::nullopt;
}

}  // namespace

Account SyncService::accountFromCloudRow(const nlohmann::json& row) {
  const CloudRowFields fields(kCloudAccounts, row);
  // A row with no "id" gives an account whose id is "".
  return Account({.id = fields.text("id", ""),
                  .name = fields.text("name", ""),
                  .type = fields.text("type", "checking"),
                  .balance = fields.number("balance", 0),
                  .currency = fields.text("currency", "EUR"),
                  .institution = fields.text("institution", ""),
                  .lastSynced = fields.dateTime("last_synced"),
                  .assetClass = fields.text("asset_class", "cash"),
                  .region = fields.text("region", "global"),
                  .countryCode = fields.text("country_code", ""),
                  .targetAllocationPct = fields.number("target_allocation_pct", 0)});
}

InvestmentHolding SyncService::holdingFromCloudRow(const nlohmann::json& row) {
  const CloudRowFields fields(kCloudHoldings, row);
  // appreciationRatePeriod is always "annual", whatever the row holds; appreciation_rate stays
  // unset when absent.
  return InvestmentHolding({.id = fields.text("id", ""),
                            .accountId = fields.text("account_id", ""),
                            .symbol = fields.text("symbol", ""),
                            .name = fields.text("name", ""),
                            .assetClass = fields.text("asset_class", "stocks"),
                            .region = fields.text("region", "global"),
                            .countryCode = fields.text("country_code", ""),
                            .sector = fields.text("sector", ""),
                            .units = fields.number("units", 0),
                            .price = fields.number("price", 0),
                            .currency = fields.text("currency", "EUR"),
                            .costBasis = fields.number("cost_basis", 0),
                            .appreciationRate = fields.optionalNumber("appreciation_rate"),
                            .appreciationRatePeriod = "annual",
                            .lastUpdated = fields.dateTime("last_updated"),
                            .acquisitionDate = fields.dateTime("acquisition_date")});
}

Transaction SyncService::transactionFromCloudRow(const nlohmann::json& row) {
  const CloudRowFields fields(kCloudTransactions, row);
  // Only the date falls back to Clock::now(), so the same row without a date read twice gives two
  // different dates.
  return Transaction({.id = fields.text("id", ""),
                      .accountId = fields.text("account_id", ""),
                      .amount = fields.number("amount", 0),
                      .date = fields.dateTime("date").value_or(Clock::now()),
                      .description = fields.text("description", ""),
                      .category = fields.text("category", "Uncategorized"),
                      .isIncome = fields.flag("is_income"),
                      .currency = fields.text("currency", "EUR"),
                      .originalDescription = fields.optionalText("original_description"),
                      .metadata = metadataOf(fields),
                      .isReconciled = fields.flag("is_reconciled"),
                      .receiptPath = fields.optionalText("receipt_path"),
                      .tags = tagsOf(fields.text("tags", "")),
                      .linkedHoldingId = fields.optionalText("linked_holding_id")});
}

AccountSnapshotsCompanion SyncService::accountSnapshotCompanionFromCloudRow(const nlohmann::json& row) {
  const CloudRowFields fields(kCloudAccountSnapshots, row);
  // Both snapshot readers default `source` to "auto" and `month` to "".
  return AccountSnapshotsCompanion{.id = fields.text("id", ""),
                                   .accountId = fields.text("account_id", ""),
                                   .month = fields.text("month", ""),
                                   .balance = fields.number("balance", 0),
                                   .currency = fields.text("currency", "EUR"),
                                   .source = fields.text("source", "auto")};
}

HoldingSnapshotsCompanion SyncService::holdingSnapshotCompanionFromCloudRow(const nlohmann::json& row) {
  const CloudRowFields fields(kCloudHoldingSnapshots, row);
  return HoldingSnapshotsCompanion{.id = fields.text("id", ""),
                                   .holdingId = fields.text("holding_id", ""),
                                   .month = fields.text("month", ""),
                                   .units = fields.number("units", 0),
                                   .pricePerUnit = fields.number("price_per_unit", 0),
                                   .currency = fields.text("currency", "EUR"),
                                   .source = fields.text("source", "auto")};
}

}  // namespace vandrelle
