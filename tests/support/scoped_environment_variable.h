#pragma once

#include <optional>
#include <string>

namespace vandrelle::testkit {

// Sets an environment variable (or removes it, given nullopt) for the
// lifetime of the object, then restores the value it had before, or its
// absence. A change of TZ takes effect at once (tzset). A name the
// environment cannot hold (empty, or with "=") throws std::invalid_argument.
//
// Threads: the test's main thread, while no other thread reads the
// environment (setenv is not thread-safe).
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, std::optional<std::string> value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  // Sets or removes the variable; false when the environment refuses the name.
  bool apply(const std::optional<std::string>& value) const;

  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace vandrelle::testkit
