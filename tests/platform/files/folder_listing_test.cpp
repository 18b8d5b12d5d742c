/*
 * Checks listFolder on a folder that holds files of mixed case and extension, a real and a linked
 * folder, a broken link and a named pipe. Folders come first, then regular files whose extension
 * matches, and each group is sorted by path in byte order. It also checks the path helpers
 * fileExtension, parentFolder and pathInFolder.
 */
#include "platform/files/folder_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::TempDirectory;

std::vector<std::string> names(const FolderListing& listing) {
  std::vector<std::string> shown;
  // Prefixes each name with its kind, so one vector shows both the order and the type of the
  // entries.
  for (const auto& entry : listing.entries) shown.push_back((entry.isFolder ? "folder " : "file ") + entry.name);
  return shown;
}

// Data.CSV, report.csv.bak, README, a folder, a link to a folder, a hidden
// .h.json, a second CSV, a broken link and a pipe.
class FolderListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"Data.CSV", "report.csv.bak", "README", ".h.json", "accounts.csv", "csv"})
      std::ofstream(root() / file) << "x";
    fs::create_directory(root() / "statements");
    fs::create_directory_symlink(root() / "statements", root() / "linked");
    fs::create_symlink(root() / "nowhere.csv", root() / "broken.csv");
    // The pipe has a .csv name but is not a regular file, so it must not be listed.
    ASSERT_EQ(0, ::mkfifo((root() / "pipe.csv").c_str(), 0600));
  }
  const fs::path& root() const { return folder_.path(); }

  TempDirectory folder_;
};

TEST_F(FolderListingTest, ListsFoldersThenFilesOfTheExtensionByPath) {
  // Data.CSV matches without regard to case, and the dot-less file csv matches through its whole
  // name; report.csv.bak, broken.csv and pipe.csv do not. An uppercase D sorts before a lowercase
  // a.
  const auto listing = listFolder(root().string(), {"csv"});
  EXPECT_TRUE(listing.readable);
  EXPECT_EQ((std::vector<std::string>{"folder linked", "folder statements", "file Data.CSV", "file accounts.csv",
                                      "file csv"}),
            names(listing));
  EXPECT_EQ(root().string() + "/Data.CSV", listing.entries[2].path);
}

TEST_F(FolderListingTest, HiddenFilesAreListedForTheirExtension) {
  EXPECT_EQ((std::vector<std::string>{"folder linked", "folder statements", "file .h.json"}),
            names(listFolder(root().string(), {"json"})));
}

TEST_F(FolderListingTest, FolderThatCannotBeListedGivesNoEntries) {
  const auto listing = listFolder((root() / "absent").string(), {"csv"});
  EXPECT_FALSE(listing.readable);
  EXPECT_TRUE(listing.entries.empty());
}

TEST(FolderPath, ExtensionParentAndJoin) {
  EXPECT_EQ("csv", fileExtension("Data.CSV"));
  EXPECT_EQ("bak", fileExtension("report.csv.bak"));
  EXPECT_EQ("readme", fileExtension("README"));
  EXPECT_EQ("json", fileExtension(".h.json"));
  EXPECT_EQ("/home", parentFolder("/home/ana"));
  // parentFolder stops at the root and leaves a name without a slash as it is.
  EXPECT_EQ("/", parentFolder("/home"));
  EXPECT_EQ("/", parentFolder("/"));
  EXPECT_EQ("relative", parentFolder("relative"));
  EXPECT_EQ("/name.csv", pathInFolder("/", "name.csv"));
  EXPECT_EQ("/home/ana/name .csv", pathInFolder("/home/ana", "name .csv"));
}

}  // namespace
}  // namespace vandrelle
