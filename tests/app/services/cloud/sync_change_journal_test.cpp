#include "app/services/cloud/sync_change_journal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

using Rows = std::vector<SyncRowChange>;

const SyncRowChange kFirst{"transactions", "t1", false};
const SyncRowChange kSecond{"transactions", "t2", true};

SyncChangeJournal twoWrites() {
  return withWrite(withWrite(SyncChangeJournal{}, "v1", {kFirst}), "v2", {kSecond});
}

struct SinceCase {
  const char* seen;
  std::optional<Rows> changes;
};

// A reader gets the rows of the writes after the one it saw, and none (it
// then reads every row) when that write is not in the chain.
TEST(SyncChangeJournal, ChangesSinceTheSeenWrite) {
  const SinceCase cases[] = {
      {"", Rows{kFirst, kSecond}}, {"v1", Rows{kSecond}}, {"v2", Rows{}}, {"lost", std::nullopt}};
  const auto journal = twoWrites();
  for (const auto& c : cases) EXPECT_EQ(c.changes, changesSince(journal, c.seen)) << c.seen;
  EXPECT_TRUE(builtOn(journal, "v1"));
  EXPECT_FALSE(builtOn(journal, "v2"));
  EXPECT_FALSE(builtOn(journal, "lost"));
}

TEST(SyncChangeJournal, ReadsBackWhatItWrites) {
  const auto journal = twoWrites();
  const auto read = readSyncChangeJournal(writeSyncChangeJournal(journal));
  EXPECT_EQ(Rows{kSecond}, changesSince(read, "v1"));
  EXPECT_EQ("v2", latestWriteOf(read));
  EXPECT_EQ(Rows{}, changesSince(readSyncChangeJournal(""), "")) << "the first journal";
  EXPECT_EQ(std::nullopt, changesSince(readSyncChangeJournal("{\"tableChanges\":1}"), "")) << "unreadable";
}

// Past kJournalWrites the oldest writes go: their readers read every row.
TEST(SyncChangeJournal, KeepsTheLatestWritesOnly) {
  SyncChangeJournal journal;
  for (std::size_t i = 0; i <= kJournalWrites; ++i) journal = withWrite(journal, "v" + std::to_string(i), {kFirst});
  EXPECT_EQ(kJournalWrites, journal.writes.size());
  EXPECT_EQ(std::nullopt, changesSince(journal, ""));
  EXPECT_EQ(kJournalWrites, changesSince(journal, "v0")->size()) << "the start stays a known point";
}

// A write too large to name its rows starts a chain no earlier reader knows.
TEST(SyncChangeJournal, AWriteOfTooManyRowsSendsEveryReaderToReadEveryRow) {
  const auto journal = withWrite(twoWrites(), "v3", Rows(kJournalWriteRows + 1, kFirst));
  EXPECT_EQ(std::nullopt, changesSince(journal, "v2"));
  EXPECT_EQ(Rows{}, changesSince(journal, "v3"));
}

}  // namespace
}  // namespace vandrelle
