/*
 * Creates uniquely named folders under the system temporary directory with mkdtemp. TempDirectory
 * removes its folder when destroyed; TempDataHome also points XDG_DATA_HOME at its folder through
 * a scoped variable while it lives.
 */
#include "tests/support/temp_data_home.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/files/application_support.h"

namespace vandrelle::testkit {
namespace {

std::filesystem::path makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vandrelle-test-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so after a success the pattern string is the created
  // folder's path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
  return pattern;
}

}  // namespace

TempDirectory::TempDirectory() : path_(makeTemporaryFolder()) {}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TempDataHome::TempDataHome() : path_(makeTemporaryFolder()), dataHome_("XDG_DATA_HOME", path_.string()) {}

TempDataHome::~TempDataHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDataHome::supportDirectory() const { return applicationSupportDirectory(); }

}  // namespace vandrelle::testkit
