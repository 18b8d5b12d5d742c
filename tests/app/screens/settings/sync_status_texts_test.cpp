/*
 * Checks the texts that the settings screen builds from a SyncStatus: a title, a one-line
 * subtitle, the message shown after a manual sync, and the cut applied to a failure message. A
 * table of cases runs through syncStatusTitle and syncStatusSubtitle, and its order of cases pins
 * down which state wins when several are set. The subtitle always starts with the last sync time
 * and the local and cloud counts, then adds at most one note. A separate test checks that a long
 * failure is cut by characters, not bytes.
 */
#include "app/screens/settings/sync_status_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// A fixed time, so every expected subtitle can spell it as "2025-03-01 14:05".
const LocalDateTime kMarchFirst = localDateTime(2025, 3, 1, 14, 5);

// A completed sync with matching counts on both sides, which shows as "Local 4A/120T · Cloud
// 4A/120T".
SyncStatus synced() {
  return SyncStatus{.lastSyncAt = kMarchFirst,
                    .localAccounts = 4,
                    .localTransactions = 120,
                    .remoteAccounts = 4,
                    .remoteTransactions = 120};
}

// Adds a merge and a kept file; the texts show only the file's directory, here "/data/backups".
SyncStatus merged() {
  return synced().copyWith({.mergedChanges = true, .keptCopy = "/data/backups/pre-sync-20250301-140500.json"});
}

// Each row pairs a status with the exact title and subtitle expected; label names the row when an
// expectation fails.
struct StatusCase {
  const char* label;
  SyncStatus status;
  const char* title;
  const char* subtitle;
};

// Order of precedence for the title: syncing, then paused, then missing schema, then an error,
// then merge, then kept copy, then waiting or completed. A missing schema puts its hint in the
// subtitle even when syncing, paused or failed, and an empty lastError counts as no error.
const std::vector<StatusCase> kStatusCases = {
    {"syncing wins over everything",
     synced().copyWith({.isSyncing = true, .isPaused = true, .schemaReady = false, .lastError = "boom"}),
     "Syncing now", "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 Apply cloud migrations to enable sync"},
    {"paused wins over the schema", synced().copyWith({.isPaused = true, .schemaReady = false}), "Sync paused",
     "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 Apply cloud migrations to enable sync"},
    {"schema missing shows the hint, not the error", SyncStatus{.schemaReady = false, .lastError = "boom"},
     "Cloud schema missing",
     "Last: Never \u00B7 Local 0A/0T \u00B7 Cloud 0A/0T \u00B7 Apply cloud migrations to enable sync"},
    {"a failure", synced().copyWith({.lastError = "Sync upsert failed"}), "Sync issue detected",
     "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 Sync upsert failed"},
    {"an empty error is no failure", SyncStatus{.lastError = ""}, "Sync waiting",
     "Last: Never \u00B7 Local 0A/0T \u00B7 Cloud 0A/0T"},
    {"never synced", SyncStatus{}, "Sync waiting", "Last: Never \u00B7 Local 0A/0T \u00B7 Cloud 0A/0T"},
    {"synced", synced(), "Last sync completed", "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T"},
    {"a multi-line failure is one line", SyncStatus{.lastError = "first\nsecond"}, "Sync issue detected",
     "Last: Never \u00B7 Local 0A/0T \u00B7 Cloud 0A/0T \u00B7 first second"},
    {"a merge names where the earlier data is", merged(), "Merged changes from another device",
     "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 Earlier data kept in /data/backups"},
    {"a copy kept without a merge", synced().copyWith({.keptCopy = "/data/backups/pre-sync-cloud-1.json"}),
     "Earlier data kept in a copy",
     "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 Earlier data kept in /data/backups"},
    {"a failure after a merge tells the failure", merged().copyWith({.lastError = "boom"}), "Sync issue detected",
     "Last: 2025-03-01 14:05 \u00B7 Local 4A/120T \u00B7 Cloud 4A/120T \u00B7 boom"},
};

// Every row is checked for both texts, so one failing row does not hide the others.
TEST(SyncStatusTexts, TitleAndSubtitleFollowTheStatus) {
  for (const auto& c : kStatusCases) {
    EXPECT_EQ(c.title, syncStatusTitle(c.status)) << c.label;
    EXPECT_EQ(c.subtitle, syncStatusSubtitle(c.status)) << c.label;
  }
}

// "Sync completed successfully" only for a run that lost nothing.
TEST(SyncStatusTexts, TheManualSyncsMessageSaysWhatTheRunMergedOrKept) {
  // Merge and kept copy are joined with ". ", and a kept copy alone gives just its own sentence.
  EXPECT_EQ(kSyncCompletedText, syncDoneMessage(synced()));
  EXPECT_EQ("Merged changes from another device. Earlier data kept in /data/backups", syncDoneMessage(merged()));
  EXPECT_EQ("Earlier data kept in /data/backups",
            syncDoneMessage(synced().copyWith({.keptCopy = "/data/backups/pre-sync-cloud-1.json"})));
}

TEST(SyncStatusTexts, AFailureIsCutToTwoHundredCharactersWithoutSplittingOne) {
  const std::string longText(150, 'x');
  std::string accented;
  for (int i = 0; i < 150; ++i) accented += "\u00E9";
  EXPECT_EQ(std::string(150, 'x'), oneLineFailure(longText));
  EXPECT_EQ(std::string(200, 'x'), oneLineFailure(std::string(250, 'x')));
  EXPECT_EQ(longText + accented.substr(0, 100), oneLineFailure(longText + accented));
}

}  // namespace
}  // namespace vandrelle
