// The transactions CSV import on a real store: reading a file writes
// nothing; saving what was read either commits or changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/services/data_exchange/csv_import.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_store_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  auto& world = fuzz::FuzzStoreWorld::instance();
  const std::string before = world.exportText();
  const auto read = csv_import::parseCSV(std::string(reinterpret_cast<const char*>(data), size));
  const bool refused = fuzz::errorOf(read).has_value();
  fuzz::requireProperty(world.exportText() == before, "reading a file changed the store");
  if (refused) return 0;
  if (fuzz::errorOf(csv_import::saveImport(read.wait()))) {
    fuzz::requireProperty(world.exportText() == before, "a refused save changed nothing");
    return 0;
  }
  world.resetStore();
  return 0;
}
