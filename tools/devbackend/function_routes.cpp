/*
 * Serves delete-account. The caller's rows are removed from every data table first, then from the
 * auth tables, with challenges before factors and refresh tokens before sessions, and the user row
 * last. All of it runs in one transaction.
 */
#include "tools/devbackend/function_routes.h"

#include "tools/devbackend/api_failure.h"

namespace vandrelle::devbackend {
namespace {

void deleteAccount(DevStore& store, const std::string& userId) {
  for (const auto& table : DevStore::dataTables()) store.execute("DELETE FROM " + table + " WHERE user_id = ?", {userId});
  for (const char* table : {"challenges", "factors", "refresh_tokens", "sessions", "flow_states"})
    store.execute(std::string("DELETE FROM ") + table + " WHERE user_id = ?", {userId});
  store.execute("DELETE FROM users WHERE id = ?", {userId});
}

}  // namespace

void addFunctionRoutes(httplib::Server& server, DevContext& context) {
  server.Post("/functions/v1/delete-account", guarded([&](const httplib::Request& request, httplib::Response& response) {
    Caller caller;
    try {
      caller = requireCaller(context, request);
    } catch (const ApiFailure&) {
      throw ApiFailure(401, {{"code", 401}, {"message", "Invalid JWT"}});
    }
    context.store.transaction([&] { deleteAccount(context.store, caller.userId); });
    answerJson(response, 200, {{"message", "Account deleted"}});
  }));
}

}  // namespace vandrelle::devbackend
