/*
 * Tests safety copies of the store written under the backups folder before a replacement task
 * runs. The clock is fixed at 2025-03-07 09:05, so every name ends in 20250307-090500. The checks
 * cover files of mode 0600 in a folder of mode 0700, a copy taken before the replacement runs, a
 * copy kept when the replacement fails, and at most ten copies kept of each kind. A store whose
 * JSON export is refused is copied instead as an SQLite file in the support directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/services/data_exchange/store_safety_copy.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/atomic_file.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

// Keeps only the permission bits. A failed stat fails the test and leaves the zeroed status, so
// the mode reads 0.
mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(0, ::stat(path.c_str(), &status)) << path;
  return status.st_mode & 0777;
}

class StoreSafetyCopyTest : public testkit::LedgerTest {
 protected:
  StoreSafetyCopyTest() { Clock::setNowForTesting(localDateTime(2025, 3, 7, 9, 5)); }

  fs::path backups() const { return home_.supportDirectory() / "backups"; }

  void storeOneTransaction() {
    await(DatabaseService::insertAccount(account("acc-1")));
    await(DatabaseService::insertTransaction(transaction("t1", "acc-1", 10, false)));
  }
};

TEST(SafetyCopyStamp, SortsByTime) {
  // Year, month, day, then hour, minute, second, so text order is time order. The 999 milliseconds
  // are dropped.
  EXPECT_EQ("20250307-090500", safetyCopyStamp(localDateTime(2025, 3, 7, 9, 5)));
  EXPECT_EQ("19991231-235959", safetyCopyStamp(localDateTime(1999, 12, 31, 23, 59, 59, 999)));
}

TEST_F(StoreSafetyCopyTest, WritesTheStoresDocumentPrivatelyUnderBackups) {
  storeOneTransaction();
  const auto path = await(writeStoreSafetyCopy("pre-restore"));
  EXPECT_EQ(backups() / "pre-restore-20250307-090500.json", path);
  EXPECT_EQ(await(DatabaseService::exportToJson()), readWholeFile(path)) << "same clock, same document";
  EXPECT_EQ(0600u, modeOf(path));
  EXPECT_EQ(0700u, modeOf(backups()));
}

TEST_F(StoreSafetyCopyTest, TheCopyHoldsTheStoreAsItWasBeforeTheReplacementAndNoStoreFileStays) {
  storeOneTransaction();
  const auto before = await(DatabaseService::exportToJson());
  // The replacement adds t2 after the copy is taken, so the copy must still hold only t1.
  const auto path = await(writeStoreSafetyCopy("pre-restore", [] {
    return DatabaseService::insertTransaction(transaction("t2", "acc-1", 5, false));
  }));
  EXPECT_EQ(before, readWholeFile(path));
  EXPECT_EQ(2u, transactionIds().size()) << "the replacement ran";
  // No file named after the kind may be left in the support directory.
  for (const auto& entry : fs::directory_iterator(home_.supportDirectory()))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find("pre-restore")) << entry.path();
}

TEST_F(StoreSafetyCopyTest, AFailingReplacementFailsTheTaskAndKeepsTheCopy) {
  storeOneTransaction();
  try {
    // The import of invalid text must fail, and that failure must reach await.
    await(writeStoreSafetyCopy("pre-restore", [] { return DatabaseService::importFromJson("not json"); }));
    FAIL() << "no error";
  } catch (const std::exception&) {
  }
  EXPECT_TRUE(fs::exists(backups() / "pre-restore-20250307-090500.json"));
  // Still one transaction: the failed import changed nothing.
  EXPECT_EQ(1u, transactionIds().size());
}

// One kind's name may start another's ("pre-sync" and "pre-sync-cloud"):
// only the whole name pattern tells them apart.
TEST_F(StoreSafetyCopyTest, AnEleventhCopyRemovesTheOldestOfItsKindOnly) {
  // Each kind takes a turn as the written one. The backups folder is rebuilt each time with ten
  // copies of every kind, dated 2025-01-01 to 2025-01-10.
  const std::vector<std::string> kinds = {"pre-restore", "pre-sync", "pre-sync-cloud"};
  for (const auto& written : kinds) {
    fs::remove_all(backups());
    fs::create_directories(backups());
    for (const auto& kind : kinds)
      for (int day = 1; day <= 10; ++day)
        std::ofstream(backups() / (kind + "-202501" + (day < 10 ? "0" : "") + std::to_string(day) + "-000000.json"))
            << "{}";
    // Shares the "pre-sync-" start but has no stamp, so it is not a copy.
    std::ofstream(backups() / "pre-sync-notes.json") << "{}";

    const auto path = writeSafetyCopyDocument(written, R"({"accounts":[]})");

    EXPECT_EQ(backups() / (written + "-20250307-090500.json"), path);
    EXPECT_EQ(R"({"accounts":[]})", readWholeFile(path));
    for (const auto& kind : kinds) {
      // Only the written kind loses its oldest copy, the 1 January one; the other kinds keep all
      // ten.
      EXPECT_EQ(kind != written, fs::exists(backups() / (kind + "-20250101-000000.json"))) << written << ", " << kind;
      EXPECT_TRUE(fs::exists(backups() / (kind + "-20250102-000000.json"))) << written << ", " << kind;
    }
    EXPECT_TRUE(fs::exists(backups() / "pre-sync-notes.json")) << "not a copy's name";
  }
}

TEST_F(StoreSafetyCopyTest, ADocumentInHandIsWrittenPrivatelyOrFailsNamingTheFolder) {
  const auto path = writeSafetyCopyDocument("pre-sync", "{}");
  EXPECT_EQ(0600u, modeOf(path));
  EXPECT_EQ(0700u, modeOf(backups()));
  fs::remove_all(backups());
  // A plain file at the folder's path makes the write fail, and the error must name the folder.
  std::ofstream(backups()) << "a file where the folder belongs";
  try {
    writeSafetyCopyDocument("pre-sync", "{}");
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("backups")) << error.what();
  }
}

TEST_F(StoreSafetyCopyTest, StoreTheExportRefusesIsCopiedAsItsFile) {
  storeOneTransaction();
  await(DatabaseService::database().run(
      [](SqlSession& session) { session.execute("UPDATE transactions SET amount = 1e999"); }));
  const auto path = await(writeStoreSafetyCopy("pre-restore"));
  // The fallback copy lands in the support directory, not under backups.
  EXPECT_EQ(home_.supportDirectory() / "pre-restore-20250307-090500.sqlite", path);
  EXPECT_EQ(0600u, modeOf(path));
  sqlite3* copy = nullptr;
  // Opening the copy read-only and reading t1 back shows that it is a usable database.
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(copy, "SELECT id FROM transactions", -1, &statement, nullptr));
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
  EXPECT_EQ(std::string("t1"), reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  sqlite3_close(copy);
}

TEST_F(StoreSafetyCopyTest, CopyThatCannotBeWrittenFailsTheTaskAndReplacesNothing) {
  // The copy cannot be written, so the replacement must never be called.
  std::ofstream(backups()) << "a file where the folder belongs";
  bool replaced = false;
  try {
    await(writeStoreSafetyCopy("pre-restore", [&] {
      replaced = true;
      return Task<void>::capture([] {});
    }));
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("backups")) << error.what();
  }
  EXPECT_FALSE(replaced);
}

}  // namespace
}  // namespace vandrelle
