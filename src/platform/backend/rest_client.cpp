/*
 * Runs table reads and upserts on the background executor. Each request is prepared by the
 * AuthClient's requester with the current session's token, sent with HttpClient, and judged by
 * rest_answer's helpers. Requests carrying the sync document get longer time-outs and a larger
 * answer cap. upsert checks the rows and writes them as JSON text, while upsertText sends the
 * caller's text as it is.
 */
#include "platform/backend/rest_client.h"

#include <stdexcept>

#include "platform/async/executor.h"
#include "platform/backend/json_object_keys.h"
#include "platform/backend/json_writer.h"
#include "platform/backend/rest_answer.h"

namespace vandrelle {
namespace {

constexpr char kSyncTable[] = "user_sync_state";
constexpr char kUpsertPreference[] = "resolution=merge-duplicates,return=minimal";
constexpr long kDocumentLowSpeedBytesPerSecond = 1024;
constexpr std::chrono::seconds kDocumentLowSpeedTime{30};
constexpr std::chrono::minutes kDocumentTotalTimeout{10};
// 512 MiB is 536,870,912 bytes, eight times the cap on ordinary row answers.
constexpr std::size_t kMaxDocumentAnswerBytes = 512u * 1024 * 1024;
// A page of 500 rows with their metadata stays far below this.
constexpr std::size_t kMaxRowsAnswerBytes = 64u * 1024 * 1024;

std::optional<std::string> accessTokenOf(const AuthClient& auth) {
  const auto session = auth.currentSession();
  // Without a session, prepare receives nullopt in place of a token.
  return session ? std::optional<std::string>(session->accessToken) : std::nullopt;
}

void allowDocumentTransfer(HttpRequest& request) {
  request.totalTimeout = kDocumentTotalTimeout;
  request.lowSpeedBytesPerSecond = kDocumentLowSpeedBytesPerSecond;
  request.lowSpeedTime = kDocumentLowSpeedTime;
  request.maxResponseBytes = kMaxDocumentAnswerBytes;
}

// The API takes a list only when every row sends the same columns.
void requireUniformRows(const std::string& table, const nlohmann::json& rows) {
  // A single object needs no check; only a list must agree on keys.
  if (rows.is_object()) return;
  if (!rows.is_array()) throw std::invalid_argument("An upsert into " + table + " needs an object or an array");
  for (const auto& row : rows) {
    if (!row.is_object()) throw std::invalid_argument("An upsert into " + table + " sends objects only");
    // Every row is compared with the first, so all share its keys. An empty array runs no
    // comparison and is sent as [].
    if (!haveSameKeys(row, rows.front()))
      throw std::invalid_argument("The rows of an upsert into " + table + " must all have the same keys");
  }
}

void sendUpsert(const AuthClient& auth, const std::string& table, std::string body,
                const std::vector<std::string>& conflictColumns) {
  auto request = auth.requester().prepare("POST", upsertTarget(table, conflictColumns), nullptr, accessTokenOf(auth));
  request.headers.emplace_back("Content-Type", "application/json");
  request.headers.emplace_back("Prefer", kUpsertPreference);
  request.body = std::move(body);
  // Every write to the sync table carries the document, so it gets the document limits; other
  // tables keep the defaults.
  if (table == kSyncTable) allowDocumentTransfer(request);
  const auto response = HttpClient::send(request);
  // A 2xx answer is not read, since return=minimal asks the server for no body.
  if (response.status < 200 || response.status > 299) throwRestError(response);
}

}  // namespace

Task<nlohmann::json> RestClient::select(TableQuery query) {
  // The lambda copies the shared_ptr rather than capturing this, so the AuthClient lives as long
  // as the work.
  return runInBackground([auth = auth_, query = std::move(query)] {
    auto request = auth->requester().prepare("GET", query.target(), nullptr, accessTokenOf(*auth));
    request.maxResponseBytes = kMaxRowsAnswerBytes;
    // This runs after the 64 MiB cap is set, so a document read raises it to 512 MiB. A read
    // through payload by name, by "*", or with no select counts as a document read;
    // select({"updated_at"}) keeps the defaults.
    if (query.table() == kSyncTable && query.reads("payload")) allowDocumentTransfer(request);
    return rowsOfReadAnswer(HttpClient::send(request), query.table(), query.rowLimit());
  });
}

Task<void> RestClient::upsert(std::string table, nlohmann::json rows, std::vector<std::string> conflictColumns) {
  return runInBackground([auth = auth_, table = std::move(table), rows = std::move(rows),
                          conflictColumns = std::move(conflictColumns)] {
    // Rows of differing keys throw here, before anything is sent.
    requireUniformRows(table, rows);
    sendUpsert(*auth, table, writeJsonText(rows), conflictColumns);
  });
}

Task<void> RestClient::upsertText(std::string table, std::string rowsText, std::vector<std::string> conflictColumns) {
  return runInBackground([auth = auth_, table = std::move(table), rowsText = std::move(rowsText),
                          conflictColumns = std::move(conflictColumns)]() mutable {
    // mutable lets the captured text move into the request body instead of being copied.
    sendUpsert(*auth, table, std::move(rowsText), conflictColumns);
  });
}

}  // namespace vandrelle
