// ISO-8601 date-times of stored rows, pulled rows, backups, price answers and
// sync stamps: every accepted text reads back to itself once written, in
// whatever zone the machine is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/clock/iso_date_time.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with daylight saving and a history, so that conversions are not
  // the identity.
  setenv("TZ", "Europe/Berlin", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = parseIsoDateTime(text);
  if (!value) return 0;
  const auto written = toIsoString(*value);
  fuzz::requireProperty(parseIsoDateTime(written) == value, "an accepted text reads back to itself once written");
  fuzz::requireProperty(toIsoDate(*value) == written.substr(0, written.find('T')), "the date is the text's date");
  return 0;
}
