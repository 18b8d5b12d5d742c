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
  return value ? nlohmann::json(toIsoString(*value)) : nlohmann::json();
}

nlohmann::json textOrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json();
}

std::string joinedTags(const std::vector<std::string>& tags) {
  std::string joined;
  for (const auto& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
  return joined;
}

}  // namespace

nlohmann::json SyncService::accountToCloudRow(const Account& account, const std::string& userId) {
  const auto number = [&](const char* column, double value) { return finite(kCloudAccounts, account.id(), column, value); };
  return {{"user_id", userId},
          {"id", account.id()},
          {"name", account.name()},
          {"type", account.type()},
          {"balance", number("balance", account.balance())},
          {"currency", account.currency()},
          {"institution", account.institution()},
          {"last_synced", isoOrNull(account.lastSynced())},
          {"asset_class", account.assetClass()},
          {"region", account.region()},
          {"country_code", account.countryCode()},
          {"target_allocation_pct", number("target_allocation_pct", account.targetAllocationPct())}};
}

nlohmann::json SyncService::holdingToCloudRow(const InvestmentHolding& holding, const std::string& userId) {
  const auto number = [&](const char* column, double value) { return finite(kCloudHoldings, holding.id(), column, value); };
  const auto& rate = holding.appreciationRate();
  return {{"user_id", userId},
          {"id", holding.id()},
          {"account_id", holding.accountId()},
          {"symbol", holding.symbol()},
          {"name", holding.name()},
          {"asset_class", holding.assetClass()},
          {"region", holding.region()},
          {"country_code", holding.countryCode()},
          {"sector", holding.sector()},
          {"units", number("units", holding.units())},
          {"price", number("price", holding.price())},
          {"currency", holding.currency()},
          {"cost_basis", number("cost_basis", holding.costBasis())},
          {"appreciation_rate", rate ? nlohmann::json(number("appreciation_rate", *rate)) : nlohmann::json()},
          {"last_updated", isoOrNull(holding.lastUpdated())},
          {"acquisition_date", isoOrNull(holding.acquisitionDate())}};
}

nlohmann::json SyncService::transactionToCloudRow(const Transaction& transaction, const std::string& userId) {
  const auto& metadata = transaction.metadata();
  return {{"user_id", userId},
          {"id", transaction.id()},
          {"account_id", transaction.accountId()},
          {"amount", finite(kCloudTransactions, transaction.id(), "amount", transaction.amount())},
          {"date", toIsoString(transaction.date())},
          {"description", transaction.description()},
          {"category", transaction.category()},
          {"is_income", transaction.isIncome()},
          {"currency", transaction.currency()},
          {"original_description", textOrNull(transaction.originalDescription())},
          {"is_reconciled", transaction.isReconciled()},
          {"receipt_path", textOrNull(transaction.receiptPath())},
          {"tags", joinedTags(transaction.tags())},
          {"metadata", metadata ? nlohmann::json(*metadata) : nlohmann::json()},
          {"linked_holding_id", textOrNull(transaction.linkedHoldingId())}};
}

nlohmann::json SyncService::accountSnapshotToCloudRow(const DriftAccountSnapshot& row, const std::string& userId) {
  return {{"user_id", userId},
          {"id", row.id},
          {"account_id", row.accountId},
          {"month", row.month},
          {"balance", finite(kCloudAccountSnapshots, row.id, "balance", row.balance)},
          {"currency", row.currency},
          {"source", row.source}};
}

nlohmann::json SyncService::holdingSnapshotToCloudRow(const DriftHoldingSnapshot& row, const std::string& userId) {
  const auto number = [&](const char* column, double value) { return finite(kCloudHoldingSnapshots, row.id, column, value); };
  return {{"user_id", userId},
          {"id", row.id},
          {"holding_id", row.holdingId},
          {"month", row.month},
          {"units", number("units", row.units)},
          {"price_per_unit", number("price_per_unit", row.pricePerUnit)},
          {"currency", row.currency},
          {"source", row.source}};
}

}  // namespace vandrelle
