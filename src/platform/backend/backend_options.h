#pragma once

#include <chrono>
#include <string>

#include "platform/backend/preference_port.h"

namespace vandrelle {

// Where the backend is and how the client keeps its session fresh.
struct BackendOptions {
  std::string url;      // "https://<project>.supabase.co", no trailing "/"
  std::string anonKey;  // sent as "apikey" with every request
  PreferencePort preferences;  // keeps the session across runs
  // How often the automatic refresh looks at the session, and how close to
  // its expiry a token is refreshed.
  std::chrono::milliseconds refreshTick{30000};
  std::chrono::seconds refreshMargin{90};
};

}  // namespace vandrelle
