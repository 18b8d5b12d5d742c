#pragma once

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// Puts the process in a time zone (TZ) for the scope, then restores the old
// one; a shorthand for the scoped environment variable, which applies TZ at once.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : variable_("TZ", zone) {}

 private:
  ScopedEnvironmentVariable variable_;
};

}  // namespace vandrelle::testkit
