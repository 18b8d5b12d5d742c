/*
 * Checks that the sync tables answer by reading one column of at most one row from each of six
 * tables in turn, on the sync executor. Each read is awaited before the next one starts, so a
 * failure stops the loop, and the task fails with that read's error; the tables after it are never
 * read.
 */
#include "app/services/cloud/sync_schema_probe.h"

#include <array>
#include <utility>

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_remote_row.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/table_query.h"

namespace vandrelle {

Task<void> probeCloudTables() {
  return syncExecutor().run([] {
    constexpr std::array<std::pair<const char*, const char*>, 6> kProbes{{{kCloudAccounts, "id"},
                                                                          {kCloudHoldings, "id"},
                                                                          {kCloudAccountSnapshots, "id"},
                                                                          {kCloudHoldingSnapshots, "id"},
                                                                          {kCloudTransactions, "id"},
                                                                          {kSyncStateTable, "user_id"}}};
    for (const auto& [table, column] : kProbes) {
      TableQuery query(table);
      query.select({column}).limit(1);
      // wait() blocks the executor thread until the read ends, which keeps the reads one at a
      // time.
      BackendClient::rest().select(std::move(query)).wait();
    }
  });
}

}  // namespace vandrelle
