/*
 * Checks writeTextFile and readTextFile, whose results are waited on with pumpWait. A write
 * replaces the file's whole contents. It keeps an existing file's permission bits, follows the
 * umask for a new file, writes through a symbolic link to its target, and leaves the old file
 * whole when it fails. A read returns UTF-8 bytes unchanged. It refuses UTF-16, with or without a
 * byte-order mark, and any other text that is not UTF-8, with a message naming the path and the
 * reason.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/files/atomic_file.h"
#include "tests/support/file_facts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::FileSizeLimit;
using testkit::pumpWait;
using testkit::TempDirectory;
using testkit::entriesIn;
using testkit::modeOf;

void putBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the message of the runtime_error that the read throws, or "no error" when the read
// succeeds.
std::string readError(const fs::path& path) {
  try {
    pumpWait(readTextFile(path));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST(TextFile, WritesTheTextWithoutByteOrderMarkOverAnExistingFile) {
  TempDirectory folder;
  const auto target = folder.path() / "export.csv";
  // The old text is longer than the new one, so any leftover tail would show in the result.
  putBytes(target, "old contents that are longer than the new ones");
  pumpWait(writeTextFile(target, "Date,Amount\n2024-01-02,1.5"));
  EXPECT_EQ("Date,Amount\n2024-01-02,1.5", readWholeFile(target));
  EXPECT_EQ(1u, entriesIn(folder.path()));
}

TEST(TextFile, ExistingFileKeepsItsPermissionBitsAndNewOneFollowsTheUmask) {
  TempDirectory folder;
  const auto existing = folder.path() / "shared.csv";
  putBytes(existing, "old");
  fs::permissions(existing, fs::perms(0640));
  // The new file gets 0666 cut by the 027 mask to 0640. The existing file was already 0640 and is
  // not forced to 0600 the way writeFileAtomically does.
  const mode_t previousMask = ::umask(027);
  pumpWait(writeTextFile(existing, "new"));
  pumpWait(writeTextFile(folder.path() / "fresh.csv", "new"));
  ::umask(previousMask);
  EXPECT_EQ(0640u, modeOf(existing));
  EXPECT_EQ(0640u, modeOf(folder.path() / "fresh.csv")) << "0666 under the umask 027";
}

TEST(TextFile, WriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  TempDirectory folder;
  const auto real = folder.path() / "backup.json";
  const auto link = folder.path() / "latest.json";
  putBytes(real, "{}");
  fs::create_symlink(real, link);
  pumpWait(writeTextFile(link, "{\"version\":3}"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("{\"version\":3}", readWholeFile(real));
}

TEST(TextFile, FailedWriteAsOnAFullDiskLeavesTheOldFileWholeAndNoTemporary) {
  TempDirectory folder;
  const auto target = folder.path() / "backup.json";
  putBytes(target, "{\"old\":true}");
  {
    // The 16-byte limit holds only inside this block, and the 4096-byte text exceeds it.
    FileSizeLimit limit(16);
    EXPECT_THROW(pumpWait(writeTextFile(target, std::string(4096, 'x'))), std::runtime_error);
  }
  EXPECT_EQ("{\"old\":true}", readWholeFile(target));
  EXPECT_EQ(1u, entriesIn(folder.path())) << "no temporary file is left behind";
}

TEST(TextFile, ReadsUtf8TextAsItIsAndAnEmptyFileAsEmptyText) {
  TempDirectory folder;
  putBytes(folder.path() / "empty.csv", "");
  putBytes(folder.path() / "cafe.csv", "\xEF\xBB\xBF" "Caff\xC3\xA8,3\n");
  EXPECT_EQ("", pumpWait(readTextFile(folder.path() / "empty.csv")));
  // A leading byte-order mark is returned as part of the text, not stripped.
  EXPECT_EQ("\xEF\xBB\xBF" "Caff\xC3\xA8,3\n", pumpWait(readTextFile(folder.path() / "cafe.csv")));
}

struct RefusedCase {
  const char* label;
  std::string bytes;
  std::string reason;
};

TEST(TextFile, RefusesTextThatIsNotUtf8SayingWhy) {
  // The reason names the first bad byte and its offset. A UTF-16 text is named with its byte
  // order, and even a single UTF-16 character is recognised without a mark.
  const RefusedCase cases[] = {
      {"Windows-1252", "Caff\xE8", "it is not UTF-8 text (byte 0xE8 at offset 4); save it as UTF-8 and try again"},
      {"UTF-16LE", std::string("\xFF\xFE" "C\0a\0", 6),
       "it is UTF-16 (little-endian) text (it begins with a UTF-16 byte-order mark); save it as UTF-8 and try again"},
      {"UTF-16BE", std::string("\xFE\xFF\0C\0a", 6),
       "it is UTF-16 (big-endian) text (it begins with a UTF-16 byte-order mark); save it as UTF-8 and try again"},
      {"UTF-16LE without a mark", std::string("D\0a\0t\0e\0\t\0C\0a\0f\0f\0\xE8\0\n\0", 22),
       "it is UTF-16 (little-endian) text (without a byte-order mark); save it as UTF-8 and try again"},
      {"UTF-16BE without a mark", std::string("\0D\0a\0t\0e\0\n", 10),
       "it is UTF-16 (big-endian) text (without a byte-order mark); save it as UTF-8 and try again"},
      {"UTF-16LE without a mark, one character", std::string("x\0", 2),
       "it is UTF-16 (little-endian) text (without a byte-order mark); save it as UTF-8 and try again"},
  };
  TempDirectory folder;
  for (const auto& c : cases) {
    const auto path = folder.path() / (std::string(c.label) + ".csv");
    putBytes(path, c.bytes);
    EXPECT_EQ("Cannot read " + path.string() + ": " + c.reason, readError(path)) << c.label;
  }
}

// A few NUL bytes are text, not a sign of UTF-16.
TEST(TextFile, ReadsUtf8TextHoldingSomeNulBytes) {
  TempDirectory folder;
  const std::string texts[] = {std::string("a,\0b\n", 5), std::string("\0", 1), std::string("ab\0\0cd", 6)};
  for (const auto& text : texts) {
    putBytes(folder.path() / "nul.csv", text);
    // The texts hold NUL bytes, so a failure is labelled by the text's length rather than by the
    // text.
    EXPECT_EQ(text, pumpWait(readTextFile(folder.path() / "nul.csv"))) << text.size();
  }
}

TEST(TextFile, MissingFileAndFolderAreErrorsNamingThePath) {
  TempDirectory folder;
  const auto missing = folder.path() / "gone.csv";
  EXPECT_EQ("Cannot open " + missing.string() + ": No such file or directory", readError(missing));
  EXPECT_EQ("Cannot read " + folder.path().string() + ": Is a directory", readError(folder.path()));
}

}  // namespace
}  // namespace vandrelle
