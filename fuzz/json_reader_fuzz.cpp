// The strict JSON reader of every backend answer: a value read is written
// back and read again to the same value, and a refusal is a JsonTextError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/backend/json_reader.h"
#include "platform/backend/json_writer.h"
#include "platform/backend/nesting_bounded_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json value;
  try {
    value = readJsonText(text);
  } catch (const JsonTextError&) {
    return 0;
  }
  const auto written = writeJsonText(value);
  fuzz::requireProperty(readJsonText(written) == value, "a value written back reads the same");
  fuzz::requireProperty(writeJsonText(readJsonText(written)) == written, "written text is a fixed point");
  // The bounded nlohmann parser reads every text the strict reader takes.
  fuzz::requireProperty(parseNestingBoundedJson<nlohmann::json>(written) == value,
                        "the bounded parser reads the written text to the same value");
  return 0;
}
