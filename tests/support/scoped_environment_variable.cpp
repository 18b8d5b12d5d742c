#include "tests/support/scoped_environment_variable.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace vandrelle::testkit {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, std::optional<std::string> value)
    : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (!apply(value)) throw std::invalid_argument("Cannot set the environment variable \"" + name_ + "\"");
}

// The name was accepted once, so putting the old value back cannot fail on it.
ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { apply(previous_); }

bool ScopedEnvironmentVariable::apply(const std::optional<std::string>& value) const {
  const int failed = value ? ::setenv(name_.c_str(), value->c_str(), 1) : ::unsetenv(name_.c_str());
  // The C library reads TZ once; tzset makes the new zone count now.
  if (name_ == "TZ") ::tzset();
  return failed == 0;
}

}  // namespace vandrelle::testkit
