#pragma once

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// Puts the process in a time zone (TZ) for the scope, then restores the old one.
struct ScopedTimeZone : ScopedEnvironmentVariable {
  explicit ScopedTimeZone(const char* zone) : ScopedEnvironmentVariable("TZ", zone) {}
};

}  // namespace vandrelle::testkit
