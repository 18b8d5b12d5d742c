/*
 * Checks writeFileAtomically and readWholeFile. A write replaces the whole file with mode 0600. On
 * failure the old contents stay and no temporary file remains in the folder. Errors name the path.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/file_facts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::FileSizeLimit;
using testkit::TempDirectory;
using testkit::entriesIn;

TEST(WriteFileAtomically, ReplacesTheFileWithMode0600WhateverTheUmask) {
  TempDirectory folder;
  const auto target = folder.path() / "preferences.json";
  writeFileAtomically(target, "{\"old\":true}");
  // With umask 0 nothing masks the mode, so a 0600 result cannot come from the umask.
  const mode_t previousMask = ::umask(0);
  writeFileAtomically(target, "{\"new\":true}");
  ::umask(previousMask);

  EXPECT_EQ("{\"new\":true}", readWholeFile(target));
  struct stat info {};
  ASSERT_EQ(0, ::stat(target.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  EXPECT_EQ(1u, entriesIn(folder.path())) << "no temporary file is left behind";
}

TEST(WriteFileAtomically, FailedWriteLeavesTheOldFileUntouched) {
  TempDirectory folder;
  const auto target = folder.path() / "preferences.json";
  writeFileAtomically(target, "old");
  {
    // The size limit holds only inside this block and the 4096-byte text exceeds it; the read
    // afterwards runs without the limit.
    FileSizeLimit limit(16);
    EXPECT_THROW(writeFileAtomically(target, std::string(4096, 'x')), std::runtime_error);
  }
  EXPECT_EQ("old", readWholeFile(target));
  EXPECT_EQ(1u, entriesIn(folder.path())) << "no temporary file is left behind";
}

TEST(WriteFileAtomically, MissingFolderIsAnErrorNamingTheFile) {
  TempDirectory folder;
  const auto target = folder.path() / "missing" / "preferences.json";
  try {
    writeFileAtomically(target, "x");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find(target.string())) << error.what();
  }
}

TEST(ReadWholeFile, MissingFileIsAnErrorNamingIt) {
  TempDirectory folder;
  const auto path = folder.path() / "absent.json";
  try {
    readWholeFile(path);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The message joins the path with the system's text for a missing file.
    EXPECT_EQ("Cannot open " + path.string() + ": No such file or directory", std::string(error.what()));
  }
}

}  // namespace
}  // namespace vandrelle
