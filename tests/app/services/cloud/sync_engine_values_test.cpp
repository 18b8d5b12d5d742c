/*
 * Checks the plain values of the sync service: SyncStatus's defaults and its copyWith, the text
 * form of the payload hash, and which errors count as a missing cloud schema. Each test builds its
 * values directly and needs no fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services/cloud/sync_service.h"
#include "platform/backend/auth_error.h"
#include "platform/backend/rest_error.h"
#include "platform/clock/iso_date_time.h"
#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

TEST(SyncStatus, CopyWithKeepsEveryOmittedField) {
  // Every field is set away from its default, and schemaReady is false where the default is true.
  // A copy that dropped any field back to its default would therefore fail the comparisons below.
  const SyncStatus before{.isSyncing = true,
                          .isPaused = true,
                          .schemaReady = false,
                          .lastSyncAt = localDateTime(2024, 4, 1, 9, 30),
                          .localAccounts = 1,
                          .localTransactions = 2,
                          .remoteAccounts = 3,
                          .remoteTransactions = 4,
                          .lastError = "down"};
  // An empty set of changes must give a status equal to the original, field for field.
  EXPECT_EQ(before, before.copyWith({}));

  // Only the two given fields change. The optional lastSyncAt and lastError are checked below to
  // carry over.
  const auto after = before.copyWith({.isSyncing = false, .remoteTransactions = 9});
  EXPECT_FALSE(after.isSyncing);
  EXPECT_EQ(9, after.remoteTransactions);
  // Applying the same changes again gives an equal status.
  EXPECT_EQ(before.copyWith({.isSyncing = false, .remoteTransactions = 9}), after);
  EXPECT_EQ(before.lastSyncAt, after.lastSyncAt);
  EXPECT_EQ("down", after.lastError);
}

TEST(SyncStatus, OnlyClearErrorRemovesTheErrorAndItWinsOverAGivenOne) {
  const SyncStatus failed{.lastError = "down"};
  EXPECT_EQ("down", failed.copyWith({.isSyncing = true}).lastError);
  EXPECT_EQ("again", failed.copyWith({.lastError = "again"}).lastError);
  EXPECT_EQ(std::nullopt, failed.copyWith({.clearError = true}).lastError);
  // With both given, clearError wins: the given "again" is discarded and the result has no error
  // at all.
  EXPECT_EQ(std::nullopt, failed.copyWith({.lastError = "again", .clearError = true}).lastError);
}

TEST(SyncStatus, StartsActiveWithTheSchemaReadyAndNothingCounted) {
  const SyncStatus initial;
  EXPECT_FALSE(initial.isSyncing);
  EXPECT_FALSE(initial.isPaused);
  EXPECT_TRUE(initial.schemaReady);
  EXPECT_EQ(std::nullopt, initial.lastSyncAt);
  // The four counts are checked through their sum.
  EXPECT_EQ(0, initial.localAccounts + initial.localTransactions + initial.remoteAccounts + initial.remoteTransactions);
  EXPECT_EQ(std::nullopt, initial.lastError);
}

// The last case is one character encoded as two UTF-8 bytes, which ties the hash to bytes rather
// than to characters.
TEST(SyncServiceHashPayload, IsFnv1a32InEightLowerCaseHexDigits) {
  const struct {
    const char* text;
    const char* hash;
  } cases[] = {
      {"", "811c9dc5"},
      {"a", "e40c292c"},
      {"foobar", "bf9cf968"},
      {"\xc3\xa9", "1e9de8c1"},  // "é": its two UTF-8 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(c.hash, SyncService::hashPayload(c.text)) << c.text;
}

// Wraps any error value in the exception_ptr form that isMissingCloudSchemaError takes, so one
// table can mix RestError, AuthError, HttpError and standard errors.
template <class Error>
std::exception_ptr errorOf(Error error) {
  return std::make_exception_ptr(std::move(error));
}

// The cases show the rule. A RestError counts when its code is PGRST205 in any letter case, or
// when its message holds the missing-table or schema-cache wording in any case. Other codes, and
// other error types carrying the same code or words, do not count.
TEST(SyncServiceMissingSchemaError, IsARestErrorWithTheMissingTableCodeOrMessage) {
  const struct {
    const char* name;
    std::exception_ptr error;
    bool missing;
  } cases[] = {
      {"code", errorOf(RestError(404, "PGRST205", "Could not find the table 'public.accounts' in the schema cache")),
       true},
      {"code in lower case", errorOf(RestError(404, "pgrst205", "gone")), true},
      {"table message in capitals", errorOf(RestError(404, "", "COULD NOT FIND THE TABLE 'public.accounts'")), true},
      {"schema cache in capitals", errorOf(RestError(400, "PGRST204", "Column 'x' is not in the SCHEMA CACHE")), true},
      {"another code", errorOf(RestError(403, "42501", "new row violates row-level security policy")), false},
      {"no code, another message", errorOf(RestError(503, "", "The backend answered with status 503")), false},
      {"expired token", errorOf(RestError(401, "PGRST303", "JWT expired")), false},
      {"an authentication error with the words",
       errorOf(AuthError("could not find the table in the schema cache", 404, "PGRST205")), false},
      {"no answer", errorOf(HttpError("could not find the table")), false},
      {"another error", errorOf(std::runtime_error("schema cache")), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.missing, SyncService::isMissingCloudSchemaError(c.error)) << c.name;
}

}  // namespace
}  // namespace vandrelle
