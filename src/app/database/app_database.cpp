#include "database/app_database.h"

#include "database/schema_migration.h"
#include "platform/files/application_support.h"

namespace vandrelle {

AppDatabase::AppDatabase(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

std::unique_ptr<SqlConnection> openConnection() {
  return std::make_unique<SqlConnection>(SqlConnection::Options{
      .locateFile = [] { return applicationSupportDirectory() / kDatabaseFileName; },
      .prepare = prepareSchema,
  });
}

}  // namespace vandrelle
