#include "app/database/app_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "app/database/schema_migration.h"
#include "platform/files/application_support.h"

namespace vandrelle {

AppDatabase::AppDatabase(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

namespace {

// Reads copy pages through read() into a page cache of bounded size instead
// of mapping the file: every mapped page a scan touches stays resident in the
// process, so a mapped store's reads made the program as large as its store.
// The kernel keeps the file cached either way.
constexpr const char* kBoundedPageCache = "PRAGMA mmap_size = 0";

// SQLite would create the file with the umask's mode (0644 by default); an
// empty file is a valid empty database, and SQLite gives its journals the
// mode of the file. When the file cannot be made here, SQLite's own opening
// fails with the reason, and the next statement tries again.
void createPrivateFileIfMissing(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  const int result = ::fchmod(descriptor, 0600);  // the umask may have taken bits away
  const int reason = errno;
  ::close(descriptor);
  if (result != 0) throw std::runtime_error("Cannot set the mode of " + file.string() + ": " + std::strerror(reason));
}

std::filesystem::path locateStoreFile() {
  auto file = applicationSupportDirectory() / kDatabaseFileName;
  createPrivateFileIfMissing(file);
  return file;
}

}  // namespace

std::unique_ptr<SqlConnection> openConnection(std::function<void(SqlSession&)> onOpen) {
  return std::make_unique<SqlConnection>(SqlConnection::Options{
      .locateFile = locateStoreFile,
      .prepare =
          [onOpen = std::move(onOpen)](SqlSession& session) {
            session.execute(kBoundedPageCache);
            prepareSchema(session);
            if (onOpen) onOpen(session);
          },
  });
}

}  // namespace vandrelle
