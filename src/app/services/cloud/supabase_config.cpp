/*
 * Checks the build-time backend address and key. Each parameterless method reads the compiled-in
 * values and forwards to the overload over given strings, so start-up and tests apply one set of
 * rules.
 */
#include "app/services/cloud/supabase_config.h"

#include <algorithm>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr char kUrlSetting[] = "SUPABASE_URL";
constexpr char kAnonKeySetting[] = "SUPABASE_ANON_KEY";

}  // namespace

// The build defines both macros; an empty definition yields an empty string, which missingKeys
// then reports.
std::string SupabaseConfig::url() { return VANDRELLE_SUPABASE_URL; }
std::string SupabaseConfig::anonKey() { return VANDRELLE_SUPABASE_ANON_KEY; }

bool SupabaseConfig::looksConfigured() { return looksConfigured(url(), anonKey()); }
std::vector<std::string> SupabaseConfig::missingKeys() { return missingKeys(url(), anonKey()); }
std::string SupabaseConfig::missingConfigurationMessage() { return missingConfigurationMessage(url(), anonKey()); }

bool SupabaseConfig::looksConfigured(std::string_view url, std::string_view anonKey) {
  const auto key = trimAsciiSpace(anonKey);
  // Only dots are counted in the key, so "a.b.c" passes while "a.b" and "a.b.c.d" fail; the URL
  // check is a prefix test on the trimmed text.
  return trimAsciiSpace(url).starts_with("http") && !key.empty() && std::ranges::count(key, '.') == 2;
}

std::vector<std::string> SupabaseConfig::missingKeys(std::string_view url, std::string_view anonKey) {
  std::vector<std::string> missing;
  if (trimAsciiSpace(url).empty()) missing.emplace_back(kUrlSetting);
  if (trimAsciiSpace(anonKey).empty()) missing.emplace_back(kAnonKeySetting);
  return missing;
}

std::string SupabaseConfig::missingConfigurationMessage(std::string_view url, std::string_view anonKey) {
  std::string message = "Missing required Supabase configuration for release build: ";
  const auto missing = missingKeys(url, anonKey);
  // Joins the names with ", " after the first; when both values are present but malformed, nothing
  // is appended and the message ends after the colon.
  for (std::size_t i = 0; i < missing.size(); ++i) message += (i ? ", " : "") + missing[i];
  return message;
}

}  // namespace vandrelle
