#include "app/database/app_database.h"

#include "app/database/schema_migration.h"
#include "platform/files/application_support.h"

namespace vandrelle {

AppDatabase::AppDatabase(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

namespace {

// Reads map the file instead of copying every page through read(): listing
// every transaction of a large ledger is several times faster. Nothing is
// written to the file by this setting.
constexpr const char* kMapFileForReads = "PRAGMA mmap_size = 268435456";

}  // namespace

std::unique_ptr<SqlConnection> openConnection() {
  return std::make_unique<SqlConnection>(SqlConnection::Options{
      .locateFile = [] { return applicationSupportDirectory() / kDatabaseFileName; },
      .prepare =
          [](SqlSession& session) {
            session.execute(kMapFileForReads);
            prepareSchema(session);
          },
  });
}

}  // namespace vandrelle
