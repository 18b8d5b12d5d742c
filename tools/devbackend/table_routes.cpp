#include "tools/devbackend/table_routes.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/rest_read.h"
#include "tools/devbackend/rest_write.h"
#include "tools/devbackend/table_caller.h"

namespace vandrelle::devbackend {
namespace {

constexpr char kTablePath[] = R"(/rest/v1/([^/]+))";

const TableSchema& existingTable(DevContext& context, const std::string& name) {
  const auto* table = findTableSchema(name);
  const bool hidden = table && context.store.transaction([&] {
    return !context.store.queryOne("SELECT name FROM missing_tables WHERE name = ?", {name}).is_null();
  });
  if (!table || hidden)
    throw ApiFailure::rest(404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache");
  return *table;
}

void read(DevContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto caller = tableCaller(context, request);
  const auto& table = existingTable(context, request.matches[1]);
  const auto query = parseRestRead(table, request.params);
  if (caller.isAnonymous()) return answerJson(response, 200, nlohmann::json::array());
  answerJson(response, 200, context.store.transaction([&] {
    requireAssuranceForTables(context.store, caller, table.name);
    return nlohmann::json(runRestRead(context.store, table, query, caller.userId));
  }));
}

void write(DevContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto caller = tableCaller(context, request);
  const auto& table = existingTable(context, request.matches[1]);
  const auto rows = parseRestWrite(table, request, caller);
  context.store.transaction([&] {
    requireAssuranceForTables(context.store, caller, table.name);
    runRestWrite(context.store, table, rows);
  });
  response.status = 201;
}

}  // namespace

void addTableRoutes(httplib::Server& server, DevContext& context) {
  server.Get(kTablePath, guarded([&](const httplib::Request& request, httplib::Response& response) {
    read(context, request, response);
  }));
  server.Post(kTablePath, guarded([&](const httplib::Request& request, httplib::Response& response) {
    write(context, request, response);
  }));
}

}  // namespace vandrelle::devbackend
