/*
 * Builds the JSON row that each of the five cloud tables receives from a local record, adding the
 * user's id to every row. Missing optional values become JSON null, and dates go as ISO text.
 * Every number is checked as it is set: a non-finite one throws std::invalid_argument naming the
 * table, the row id and the column, so that row is never returned.
 */
#include "app/services/cloud/sync_service.h"

#include <cmath>
#include <stdexcept>

#include "app/services/cloud/sync_cloud_tables.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// JSON has no form for infinities and NaN (the writer would send null), so
// the push refuses them before anything is sent.
double finite(const char* table, const std::string& id, const char* column, double value) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("Cannot push " + std::string(table) + " row " + id + ": " + column +
                                " is not a finite number");
  }
  return value;
}

nlohmann::json isoOrNull(const std::optional<LocalDateTime>& value) {
  // A missing time becomes JSON null, not an empty string.
  return value ? nlohmann::json(toIsoString(*value)) : nlohmann::json();
}

nlohmann::json textOrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json();
}

// A row built column by column: nlohmann's initializer lists copy every
// value on the way in, which for 100,000 transactions costs seconds.
class CloudRow {
 public:
  // The object is made first so that columns_ can refer into it. This works because row_ is
  // declared before columns_, so it is built first; swapping the two fields would break it.
  CloudRow() : row_(nlohmann::json::value_t::object), columns_(row_.get_ref<nlohmann::json::object_t&>()) {}
  // Copies are refused because columns_ refers into this object's own row_; a copy would keep
  // writing into the source.
  CloudRow(const CloudRow&) = delete;
  CloudRow& operator=(const CloudRow&) = delete;
  CloudRow& set(const char* column, nlohmann::json value) {
    // emplace leaves an existing member alone, so setting the same column twice keeps the first
    // value.
    columns_.emplace(column, std::move(value));
    return *this;
  }
  // Moves the finished row out; each builder is a temporary whose chain ends in this one call.
  nlohmann::json take() { return std::move(row_); }

 private:
  nlohmann::json row_;
  nlohmann::json::object_t& columns_;
};

std::string joinedTags(const std::vector<std::string>& tags) {
  std::string joined;
  // The comma is chosen by whether the joined text is still empty: {"a","b"} gives "a,b", and no
  // tags give an empty string.
  for (const auto& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
  return joined;
}

}  // namespace

nlohmann::json SyncService::accountToCloudRow(const Account& account, const std::string& userId) {
  // Fixes the table and the account id, so each numeric column's error only needs to name its
  // column.
  const auto number = [&](const char* column, double value) { return finite(kCloudAccounts, account.id(), column, value); };
  return CloudRow()
      .set("user_id", userId)
      .set("id", account.id())
      .set("name", account.name())
      .set("type", account.type())
      .set("balance", number("balance", account.balance()))
      .set("currency", account.currency())
      .set("institution", account.institution())
      .set("last_synced", isoOrNull(account.lastSynced()))
      .set("asset_class", account.assetClass())
      .set("region", account.region())
      .set("country_code", account.countryCode())
      .set("target_allocation_pct", number("target_allocation_pct", account.targetAllocationPct()))
      .take();
}

nlohmann::json SyncService::holdingToCloudRow(const InvestmentHolding& holding, const std::string& userId) {
  const auto number = [&](const char* column, double value) { return finite(kCloudHoldings, holding.id(), column, value); };
  // The rate is optional: null when absent, otherwise checked like the other numbers.
  const auto& rate = holding.appreciationRate();
  return CloudRow()
      .set("user_id", userId)
      .set("id", holding.id())
      .set("account_id", holding.accountId())
      .set("symbol", holding.symbol())
      .set("name", holding.name())
      .set("asset_class", holding.assetClass())
      .set("region", holding.region())
      .set("country_code", holding.countryCode())
      .set("sector", holding.sector())
      .set("units", number("units", holding.units()))
      .set("price", number("price", holding.price()))
      .set("currency", holding.currency())
      .set("cost_basis", number("cost_basis", holding.costBasis()))
      .set("appreciation_rate", rate ? nlohmann::json(number("appreciation_rate", *rate)) : nlohmann::json())
      .set("last_updated", isoOrNull(holding.lastUpdated()))
      .set("acquisition_date", isoOrNull(holding.acquisitionDate()))
      .take();
}

nlohmann::json SyncService::transactionToCloudRow(const Transaction& transaction, const std::string& userId) {
  // Metadata goes as its JSON form when present, else as null.
  const auto& metadata = transaction.metadata();
  // Only the amount is a number to check here; is_income and is_reconciled go as JSON booleans.
  return CloudRow()
      .set("user_id", userId)
      .set("id", transaction.id())
      .set("account_id", transaction.accountId())
      .set("amount", finite(kCloudTransactions, transaction.id(), "amount", transaction.amount()))
      .set("date", toIsoString(transaction.date()))
      .set("description", transaction.description())
      .set("category", transaction.category())
      .set("is_income", transaction.isIncome())
      .set("currency", transaction.currency())
      .set("original_description", textOrNull(transaction.originalDescription()))
      .set("is_reconciled", transaction.isReconciled())
      .set("receipt_path", textOrNull(transaction.receiptPath()))
      .set("tags", joinedTags(transaction.tags()))
      .set("metadata", metadata ? nlohmann::json(*metadata) : nlohmann::json())
      .set("linked_holding_id", textOrNull(transaction.linkedHoldingId()))
      .take();
}

// Snapshot rows are plain structs, so their fields are read directly; only balance needs the
// finiteness check.
nlohmann::json SyncService::accountSnapshotToCloudRow(const DriftAccountSnapshot& row, const std::string& userId) {
  return CloudRow()
      .set("user_id", userId)
      .set("id", row.id)
      .set("account_id", row.accountId)
      .set("month", row.month)
      .set("balance", finite(kCloudAccountSnapshots, row.id, "balance", row.balance))
      .set("currency", row.currency)
      .set("source", row.source)
      .take();
}

nlohmann::json SyncService::holdingSnapshotToCloudRow(const DriftHoldingSnapshot& row, const std::string& userId) {
  // Both units and price_per_unit are checked, each under its own column name.
  const auto number = [&](const char* column, double value) { return finite(kCloudHoldingSnapshots, row.id, column, value); };
  return CloudRow()
      .set("user_id", userId)
      .set("id", row.id)
      .set("holding_id", row.holdingId)
      .set("month", row.month)
      .set("units", number("units", row.units))
      .set("price_per_unit", number("price_per_unit", row.pricePerUnit))
      .set("currency", row.currency)
      .set("source", row.source)
      .take();
}

}  // namespace vandrelle
