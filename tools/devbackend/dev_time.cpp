/*
 * Reads the system wall clock as whole Unix seconds and writes such seconds as UTC text in the ISO
 * 8601 form, through gmtime_r and strftime.
 */
#include "tools/devbackend/dev_time.h"

#include <chrono>
#include <ctime>

namespace vandrelle::devbackend {

std::int64_t nowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string isoUtc(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace vandrelle::devbackend
