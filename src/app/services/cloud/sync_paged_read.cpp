/*
 * Reads a user's rows of a cloud table page by page on the calling thread, and hands a full read
 * to the sync executor.
 */
#include "app/services/cloud/sync_paged_read.h"

#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/table_query.h"

namespace vandrelle {
namespace {

// One page: every column of the user's rows, sorted by id, starting at `offset`, at most kPageRows
// rows.
TableQuery pageQuery(const std::string& table, const std::string& userId, std::size_t offset) {
  TableQuery query(table);
  query.select({"*"})
      .eq("user_id", userId)
      .order("id")
      .offset(static_cast<std::int64_t>(offset))
      .limit(static_cast<std::int64_t>(kPageRows));
  return query;
}

}  // namespace

// Ordered by id, so that pages neither repeat nor skip a row while no row is
// written in between.
void forEachCloudRowPage(const std::string& table, const std::string& userId,
                         const std::function<void(nlohmann::json& page)>& onPage) {
  std::size_t offset = 0;
  for (;;) {
    auto page = BackendClient::rest().select(pageQuery(table, userId, offset)).wait();
    const auto received = page.size();
    // The offset advances by what arrived, and a short page ends the loop. A full last page costs
    // one more request, which comes back empty and is not passed on.
    offset += received;
    if (received > 0) onPage(page);
    if (received < kPageRows) return;
  }
}

std::vector<nlohmann::json> readAllCloudRows(const std::string& table, const std::string& userId) {
  std::vector<nlohmann::json> rows;
  forEachCloudRowPage(table, userId, [&rows](nlohmann::json& page) {
    for (auto& row : page) rows.push_back(std::move(row));
  });
  return rows;
}

// Copies `table` and `userId` into the task, since the references need not outlive the call.
Task<std::vector<nlohmann::json>> SyncService::fetchAllRows(const std::string& table, const std::string& userId) {
  return syncExecutor().run([table, userId] { return readAllCloudRows(table, userId); });
}

}  // namespace vandrelle
