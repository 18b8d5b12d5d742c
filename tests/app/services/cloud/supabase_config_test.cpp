/*
 * Checks SupabaseConfig's view of the URL and anon key after trimming. The URL must be http or
 * https and the key exactly three dot-separated parts. missingKeys and the start-up message name
 * only settings that are empty.
 */
#include "app/services/cloud/supabase_config.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

struct ConfigCase {
  const char* label;
  const char* url;
  const char* key;
  bool configured;
  std::vector<std::string> missing;
};

// Malformed but non-empty settings fail looksConfigured yet appear in no missing list. For example
// "a.b" is not configured, while missing stays empty.
const ConfigCase kConfigCases[] = {
    {"http and a three-part key", "http://127.0.0.1:54321", "a.b.c", true, {}},
    {"https, spaces trimmed", "  https://x.supabase.co  ", "  aaa.bbb.ccc  ", true, {}},
    {"ftp is no backend", "ftp://example.com", "a.b.c", false, {}},
    {"a key of two parts", "https://x.supabase.co", "a.b", false, {}},
    {"a key of four parts", "https://x.supabase.co", "a.b.c.d", false, {}},
    {"an empty key", "https://x.supabase.co", "   ", false, {"SUPABASE_ANON_KEY"}},
    {"an empty URL", " ", "a.b.c", false, {"SUPABASE_URL"}},
    {"both empty", "", "", false, {"SUPABASE_URL", "SUPABASE_ANON_KEY"}},
};

TEST(SupabaseConfig, LooksConfiguredAndMissingKeysFollowTheTrimmedSettings) {
  for (const auto& c : kConfigCases) {
    EXPECT_EQ(c.configured, SupabaseConfig::looksConfigured(c.url, c.key)) << c.label;
    EXPECT_EQ(c.missing, SupabaseConfig::missingKeys(c.url, c.key)) << c.label;
  }
}

TEST(SupabaseConfig, StartUpMessageNamesEveryMissingSetting) {
  EXPECT_EQ("Missing required Supabase configuration for release build: SUPABASE_URL, SUPABASE_ANON_KEY",
            SupabaseConfig::missingConfigurationMessage("", " "));
  // A malformed key that is not empty names nothing.
  EXPECT_EQ("Missing required Supabase configuration for release build: ",
            SupabaseConfig::missingConfigurationMessage("https://x.supabase.co", "a.b"));
}

// The default build points at the local development backend, so its URL starts with the loopback
// address.
TEST(SupabaseConfig, TheDefaultBuildIsConfigured) {
  EXPECT_TRUE(SupabaseConfig::looksConfigured());
  EXPECT_TRUE(SupabaseConfig::url().starts_with("http://127.0.0.1:"));
}

}  // namespace
}  // namespace vandrelle
