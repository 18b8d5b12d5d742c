/*
 * Turns a sync status into the status tile's title and subtitle and into the manual-sync snack bar
 * text, reading nothing but its argument. Title and subtitle each test conditions in a fixed
 * order, and the first match wins. The subtitle and the done message reuse keptCopyText and
 * oneLineFailure for their tails.
 */
#include "app/screens/settings/sync_status_texts.h"

#include <chrono>
#include <filesystem>

#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

constexpr char kDot[] = " \u00B7 ";
constexpr char kMigrationHint[] = "Apply cloud migrations to enable sync";
constexpr char kMergedTitle[] = "Merged changes from another device";
constexpr char kKeptTitle[] = "Earlier data kept in a copy";

// A failure counts only when an error is present and non-empty, so an empty error string reads as
// no failure.
bool failed(const SyncStatus& status) { return status.lastError && !status.lastError->empty(); }

std::string minuteText(LocalDateTime at) {
  return toIsoDate(at) + " " + formatDatePattern(at, "HH:mm");
}

std::string counts(int accounts, int transactions) {
  return std::to_string(accounts) + "A/" + std::to_string(transactions) + "T";
}

// Whether `byte` starts a UTF-8 character, so a cut never splits one.
bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

// Order settles overlaps: a status that is syncing and also failed reads "Syncing now", and a
// failure hides a merge.
std::string syncStatusTitle(const SyncStatus& status) {
  if (status.isSyncing) return "Syncing now";
  if (status.isPaused) return "Sync paused";
  if (!status.schemaReady) return "Cloud schema missing";
  if (failed(status)) return "Sync issue detected";
  if (!status.lastSyncAt) return "Sync waiting";
  if (status.mergedChanges) return kMergedTitle;
  if (!status.keptCopy.empty()) return kKeptTitle;
  return "Last sync completed";
}

std::string syncStatusSubtitle(const SyncStatus& status) {
  std::string text = "Last: " + (status.lastSyncAt ? minuteText(*status.lastSyncAt) : std::string("Never"));
  text += kDot + std::string("Local ") + counts(status.localAccounts, status.localTransactions);
  text += kDot + std::string("Cloud ") + counts(status.remoteAccounts, status.remoteTransactions);
  // A missing schema outranks a failure, so at most one tail follows the three fixed parts, e.g.
  // "Last: Never · Local 4A/120T · Cloud 0A/0T · Apply cloud migrations to enable sync".
  if (!status.schemaReady) return text + kDot + kMigrationHint;
  if (failed(status)) return text + kDot + oneLineFailure(*status.lastError);
  if (!status.keptCopy.empty()) return text + kDot + keptCopyText(status);
  return text;
}

std::string keptCopyText(const SyncStatus& status) {
  if (status.keptCopy.empty()) return "";
  // Only the folder holding the copy is named, e.g. a copy at "/a/b/copy.db" gives "/a/b".
  return "Earlier data kept in " + std::filesystem::path(status.keptCopy).parent_path().string();
}

std::string syncDoneMessage(const SyncStatus& status) {
  if (status.mergedChanges)
    return status.keptCopy.empty() ? std::string(kMergedTitle) : kMergedTitle + (". " + keptCopyText(status));
  return status.keptCopy.empty() ? kSyncCompletedText : keptCopyText(status);
}

std::string oneLineFailure(const std::string& text) {
  std::string line;
  std::size_t characters = 0;
  for (char byte : text) {
    // Characters are counted at lead bytes, so a 250-character text keeps its first 200 whole and
    // stops at the 201st lead byte. Each CR and LF becomes a space, so "\r\n" turns into two
    // spaces.
    if (startsCharacter(byte) && ++characters > kMaxFailureChars) break;
    line += (byte == '\n' || byte == '\r') ? ' ' : byte;
  }
  return line;
}

}  // namespace vandrelle
