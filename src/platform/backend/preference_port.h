#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/task.h"

namespace vandrelle {

// The preference store as the backend client reaches it: the application
// hands in its own store, so this layer does not depend on it.
struct PreferencePort {
  std::function<std::optional<std::string>(const std::string& key)> get;
  std::function<Task<void>(const std::string& key, const std::string& value)> set;
  std::function<Task<void>(const std::string& key)> remove;
};

}  // namespace vandrelle
