/*
 * Registers the GET and POST handlers for /rest/v1/<table>. Each request runs in a fixed order:
 * identify the caller, find the table, parse the query or body, then check assurance and read or
 * write inside one store transaction. Parsing happens before that transaction, so a malformed
 * request fails before its assurance check and before any row is read or written. Both handlers
 * run through guarded. POST uses httplib's content-reader form so that wholeBody can cap and size
 * the body.
 */
#include "tools/devbackend/table_routes.h"

#include <algorithm>

#include "platform/text/text_room.h"
#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/rest_read.h"
#include "tools/devbackend/rest_write.h"
#include "tools/devbackend/table_caller.h"

namespace vandrelle::devbackend {
namespace {

// Capture group 1 is the table name, which holds no slash.
constexpr char kTablePath[] = R"(/rest/v1/([^/]+))";

const TableSchema& existingTable(DevContext& context, const std::string& name) {
  const auto* table = findTableSchema(name);
  // A known table that is listed in missing_tables is answered as absent. The lookup runs only for
  // tables the schema knows.
  const bool hidden = table && context.store.transaction([&] {
    return !context.store.queryOne("SELECT name FROM missing_tables WHERE name = ?", {name}).is_null();
  });
  if (!table || hidden)
    throw ApiFailure::rest(404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache");
  return *table;
}

void read(DevContext& context, PageCursors& cursors, const httplib::Request& request, httplib::Response& response) {
  const auto caller = tableCaller(context, request);
  const auto& table = existingTable(context, request.matches[1]);
  const auto query = parseRestRead(table, request.params);
  // Anonymous reads still check the table and the query, then answer an empty list without
  // touching any row.
  if (caller.isAnonymous()) return answerJson(response, 200, nlohmann::json::array());
  answerJsonText(response, 200, context.store.transaction([&] {
    requireAssuranceForTables(context.store, caller, table.name);
    return runRestRead(context.store, cursors, table, query, caller.userId);
  }));
}

// The body read in one piece of its declared length: growing a string of
// tens of megabytes by small reads would copy it again and again.
std::string wholeBody(const httplib::Request& request, const httplib::ContentReader& reader, std::size_t limit) {
  const auto declared = request.get_header_value<std::uint64_t>("Content-Length");
  std::string body;
  // Reserves the declared length but never more than limit, so a huge Content-Length cannot
  // reserve past the cap. A declared length of 0 reserves nothing and the string grows as it
  // reads.
  reserveTextRoom(body, std::min<std::size_t>(declared, limit));
  const bool complete = reader([&](const char* data, std::size_t length) {
    body.append(data, length);
    return true;
  });
  if (complete) return body;
  // The reader stops at the server's cap, with the rest of the body unread.
  if (declared > limit)
    throw ApiFailure(413, {{"message", "The request body is larger than " + std::to_string(limit) + " bytes"}});
  throw ApiFailure::rest(400, "PGRST102", "The request body ended before its declared length");
}

void write(DevContext& context, const httplib::Request& request, httplib::Response& response,
           const httplib::ContentReader& reader) {
  const auto caller = tableCaller(context, request);
  const auto& table = existingTable(context, request.matches[1]);
  // The whole body is read and parsed before the store transaction opens.
  const auto rows = parseRestWrite(table, request, wholeBody(request, reader, context.options.maxBodyBytes), caller);
  context.store.transaction([&] {
    requireAssuranceForTables(context.store, caller, table.name);
    runRestWrite(context.store, table, rows);
  });
  // A successful insert answers 201 with no body.
  response.status = 201;
}

}  // namespace

void addTableRoutes(httplib::Server& server, DevContext& context, PageCursors& cursors) {
  server.Get(kTablePath, guarded([&](const httplib::Request& request, httplib::Response& response) {
    read(context, cursors, request, response);
  }));
  // guarded is built inside the handler so that the wrapped call can capture the reader, which the
  // Get-style wrapper signature does not pass.
  server.Post(kTablePath, [&](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
    guarded([&](const httplib::Request&, httplib::Response&) { write(context, request, response, reader); })(request,
                                                                                                             response);
  });
}

}  // namespace vandrelle::devbackend
