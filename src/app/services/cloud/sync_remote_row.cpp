/*
 * Reads and writes the user's single row of the sync state table through the backend's REST
 * client. It can read the head (hash and time) without the payload, or the payload alone, and it
 * upserts the whole row keyed by user_id. Both reads share one query that selects only the columns
 * asked for and takes at most one row.
 */
#include "app/services/cloud/sync_remote_row.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/services/cloud/sync_service.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/table_query.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

std::optional<nlohmann::json> readRow(const std::string& userId, std::vector<std::string> columns) {
  TableQuery query(kSyncStateTable);
  // The row is found by user_id; limit(1) keeps the answer to one row, and only the first is used.
  query.select(std::move(columns)).eq("user_id", userId).limit(1);
  auto rows = BackendClient::rest().select(std::move(query)).wait();
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

// The text of a member; "" when it is absent or not text.
std::string remoteTextOf(const nlohmann::json& row, const char* column) {
  const auto found = row.find(column);
  return found != row.end() && found->is_string() ? found->get<std::string>() : "";
}

// The system clock's zero time point shown in local time, which is the fallback when updated_at is
// missing or cannot be parsed.
LocalDateTime epoch() { return Clock::toLocal(std::chrono::system_clock::time_point{}); }

}  // namespace

std::optional<RemoteSyncRowHead> readRemoteSyncRowHead(const std::string& userId) {
  const auto row = readRow(userId, {"payload_hash", "updated_at"});
  if (!row) return std::nullopt;
  return RemoteSyncRowHead{.payloadHash = remoteTextOf(*row, "payload_hash"),
                           .updatedAt = parseIsoDateTime(remoteTextOf(*row, "updated_at")).value_or(epoch())};
}

std::optional<std::string> fetchRemoteSyncPayload(const std::string& userId) {
  auto row = readRow(userId, {"payload"});
  if (!row) return std::nullopt;
  const auto payload = row->find("payload");
  if (payload == row->end() || payload->is_null()) return std::nullopt;
  if (!payload->is_string())
    throw std::runtime_error(std::string("The cloud copy's payload is a JSON ") + payload->type_name() +
                             ", not text");
  // A reference into the row's own string, so the payload is moved out of the local row instead of
  // copied.
  auto& text = payload->get_ref<std::string&>();
  if (text.empty()) return std::nullopt;
  return std::move(text);
}

Task<void> SyncService::upsertFullState(const std::string& userId, std::shared_ptr<const std::string> payload,
                                        const std::string& hash) {
  // updated_at is this device's clock at the time the row is built, not a time taken from the
  // backend.
  nlohmann::json row{{"user_id", userId},
                     {"payload", *payload},
                     {"payload_hash", hash},
                     {"updated_at", toIsoString(Clock::now())}};
  return BackendClient::rest().upsert(kSyncStateTable, std::move(row), {"user_id"});
}

}  // namespace vandrelle
