#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// The two build-time settings that locate the hosted backend, SUPABASE_URL and
// SUPABASE_ANON_KEY (CMake cache variables; the default build names the local
// server of tools/devbackend and its development key).
//
// Threads: any; the values are constants.
class SupabaseConfig {
 public:
  SupabaseConfig() = delete;

  static std::string url();
  static std::string anonKey();

  // The URL, trimmed, starts with "http", and the key, trimmed, is not empty
  // and splits at "." into exactly three parts (a JSON web token's shape).
  static bool looksConfigured();
  // "SUPABASE_URL", then "SUPABASE_ANON_KEY", for each that is empty after trimming.
  static std::vector<std::string> missingKeys();
  // What start-up fails with when looksConfigured is false.
  static std::string missingConfigurationMessage();

  // The same rules over given values, for tests and the checks above.
  static bool looksConfigured(std::string_view url, std::string_view anonKey);
  static std::vector<std::string> missingKeys(std::string_view url, std::string_view anonKey);
  static std::string missingConfigurationMessage(std::string_view url, std::string_view anonKey);
};

}  // namespace vandrelle
