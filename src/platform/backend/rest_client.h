#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/table_query.h"

namespace vandrelle {

// The table half of the backend client: reads and upserts of the REST API
// as the signed-in user (the anon key without a session). The server decides
// which rows a request sees; this side only asks.
//
// Requests run on the background executor and settle their tasks there;
// `then` brings a result to the main loop. Failures: RestError (the server
// refused, or answered what was not asked: see rest_answer.h), HttpError (no
// answer, a time-out, an answer cut short), std::invalid_argument (rows of
// differing keys, found before anything is sent).
//
// Time-outs: those of every backend request (5 s to connect, 15 s in all),
// except for the requests that carry the sync document (a read of
// `user_sync_state` that asks for `payload`, and any write to it), which end
// when fewer than 1 KB/s flow for 30 s or after 10 minutes in all, and may
// bring answers of up to 512 MiB.
//
// Threads: any.
class RestClient {
 public:
  explicit RestClient(std::shared_ptr<AuthClient> auth) : auth_(std::move(auth)) {}

  // The rows the read selects: a JSON array of objects.
  Task<nlohmann::json> select(TableQuery query);
  // Inserts `rows` (one object, or an array of objects with the same keys)
  // into `table`; a row whose `conflictColumns` match a stored row replaces
  // it ("Prefer: resolution=merge-duplicates,return=minimal").
  Task<void> upsert(std::string table, nlohmann::json rows, std::vector<std::string> conflictColumns);
  // The same upsert of rows written as JSON text already (one object, or an
  // array of objects with the same keys, which the caller guarantees): a
  // push of 100,000 rows need not hold them all as JSON values.
  Task<void> upsertText(std::string table, std::string rowsText, std::vector<std::string> conflictColumns);

 private:
  std::shared_ptr<AuthClient> auth_;
};

}  // namespace vandrelle
