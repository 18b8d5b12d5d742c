// The backup restore, the reader of a backup file and of the cloud copy the
// sync pulls, on a real store: a document refused changes no table and no
// preference; a document restored exports a text that restores to the same
// store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_store_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  auto& world = fuzz::FuzzStoreWorld::instance();
  const std::string before = world.exportText();
  if (world.restoreError(std::string(reinterpret_cast<const char*>(data), size))) {
    fuzz::requireProperty(world.exportText() == before, "a refused backup changed nothing");
    return 0;
  }
  const std::string restored = world.exportText();
  if (const auto error = world.restoreError(restored)) fuzz::failProperty("the store's own export was refused: " + *error);
  fuzz::requireProperty(world.exportText() == restored, "an export restored exports the same text");
  world.resetStore();
  return 0;
}
