// The holdings CSV import on a real store: a file refused changes nothing;
// one merged leaves a store that exports and restores.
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
  const auto merged = csv_import::parseHoldingsCSV(std::string(reinterpret_cast<const char*>(data), size));
  if (fuzz::errorOf(merged)) {
    fuzz::requireProperty(world.exportText() == before, "a refused holdings file changed nothing");
    return 0;
  }
  const std::string after = world.exportText();
  if (after == before) return 0;
  if (const auto error = world.restoreError(after)) fuzz::failProperty("the merged store's export was refused: " + *error);
  world.resetStore();
  return 0;
}
