/*
 * Checks how applicationSupportDirectory picks and prepares the per-user data folder. The base is
 * XDG_DATA_HOME when it is set and non-empty, otherwise HOME/.local/share. The folder is named by
 * the application identifier, or by the executable's name when no identifier is set or when only
 * that folder exists. A folder the call creates is 0700 whatever the umask, and an existing folder
 * of the user's that is looser is tightened to 0700. A file in the folder's place, or no base at
 * all, is an error.
 */
#include "platform/files/application_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/file_facts.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnvironmentVariable;
using testkit::TempDirectory;
using testkit::modeOf;

// Resets the identifier to empty on exit, so code running afterwards gets the executable-name
// fallback rather than this test's identifier.
class ScopedApplicationId {
 public:
  explicit ScopedApplicationId(const std::string& id) { setApplicationId(id); }
  ~ScopedApplicationId() { setApplicationId(""); }
};

class ScopedUmask {
 public:
  // umask returns the mask it replaces, and the destructor puts that mask back; the mask is
  // process-wide.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

enum class DataHome { Set, Empty, Unset };
constexpr const char* kId = "org.vandrelle.app";
constexpr const char* kExecutable = "<executable>";  // the test executable's name

struct FolderCase {
  const char* name;
  DataHome dataHome;
  std::string id;
  std::vector<std::string> existing;  // folders made beforehand, under the data home
  mode_t umask;
  std::string expected;               // under the data home
  bool created;
};

const FolderCase kFolderCases[] = {
    {"XDG_DATA_HOME set", DataHome::Set, kId, {}, 022, kId, true},
    {"XDG_DATA_HOME empty falls back to HOME", DataHome::Empty, kId, {}, 022, kId, true},
    {"XDG_DATA_HOME unset falls back to HOME", DataHome::Unset, kId, {}, 022, kId, true},
    {"no identifier uses the executable's name", DataHome::Set, "", {}, 022, kExecutable, true},
    {"an existing executable-named folder is used", DataHome::Set, kId, {kExecutable}, 022, kExecutable, false},
    {"the identifier's folder wins when both exist", DataHome::Set, kId, {kExecutable, kId}, 022, kId, false},
    {"a new folder is 0700 whatever the umask", DataHome::Set, kId, {"."}, 0777, kId, true},
};

// Maps the executable placeholder to the real name and leaves other names as they are.
std::string resolve(const std::string& name) { return name == kExecutable ? executableName() : name; }

TEST(ApplicationSupportDirectory, FollowsTheDataHomeAndFolderRules) {
  for (const auto& c : kFolderCases) {
    TempDirectory root;
    const fs::path home = root.path() / "home";
    const fs::path xdg = root.path() / "xdg";
    const fs::path base = c.dataHome == DataHome::Set ? xdg : home / ".local" / "share";
    // Folders are made before the environment and umask change, so they get the default mode; "."
    // makes only the base itself.
    for (const auto& folder : c.existing) fs::create_directories(base / resolve(folder));

    ScopedEnvironmentVariable homeVariable("HOME", home.string());
    // Set gives the xdg path, Empty gives an empty value, and Unset gives nullopt, which removes
    // the variable.
    ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", c.dataHome == DataHome::Set     ? std::optional(xdg.string())
                                                   : c.dataHome == DataHome::Empty ? std::optional(std::string())
                                                                                   : std::nullopt);
    ScopedApplicationId id(c.id);
    fs::path found;
    {
      ScopedUmask mask(c.umask);
      found = applicationSupportDirectory();
    }

    EXPECT_EQ(base / resolve(c.expected), found) << c.name;
    EXPECT_TRUE(fs::is_directory(found)) << c.name;
    // Only a folder made by the call is held to 0700; the "." case shows that a 0777 umask does
    // not reach it.
    if (c.created) {
      EXPECT_EQ(0700u, modeOf(found)) << c.name;
    }
    // When the executable-named folder is chosen, no identifier folder may have been created
    // beside it.
    if (!c.created && resolve(c.expected) != c.id) {
      EXPECT_FALSE(fs::exists(base / c.id)) << c.name;
    }
  }
}

struct ExistingFolderCase {
  const char* name;
  std::string folder;  // made beforehand, under the data home
  mode_t mode;
  bool ownedByAnother;  // needs root to arrange; skipped otherwise
  mode_t expected;
};

const ExistingFolderCase kExistingFolderCases[] = {
    {"own folder open to all is tightened", kId, 0777, false, 0700},
    {"own folder readable by the group is tightened", kId, 0750, false, 0700},
    {"own executable-named folder is tightened", kExecutable, 0755, false, 0700},
    {"own folder at 0700 stays", kId, 0700, false, 0700},
    {"own folder tighter than 0700 stays", kId, 0500, false, 0500},
    {"another user's folder is left as it is", kId, 0755, true, 0755},
};

TEST(ApplicationSupportDirectory, LooserFolderOfTheUserIsTightenedTo0700) {
  for (const auto& c : kExistingFolderCases) {
    if (c.ownedByAnother && ::geteuid() != 0) continue;
    TempDirectory xdg;
    ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", xdg.path().string());
    ScopedApplicationId id(kId);
    const fs::path folder = xdg.path() / resolve(c.folder);
    fs::create_directories(folder);
    // chmod sets the exact mode, unaffected by the umask that create_directories ran under.
    ASSERT_EQ(0, ::chmod(folder.c_str(), c.mode)) << c.name;
    if (c.ownedByAnother) {
      ASSERT_EQ(0, ::chown(folder.c_str(), 4321, 4321)) << c.name;
    }

    EXPECT_EQ(folder, applicationSupportDirectory()) << c.name;
    // The 0500 case shows that tightening only removes bits: a folder already stricter than 0700
    // is not widened.
    EXPECT_EQ(c.expected, modeOf(folder)) << c.name;
  }
}

TEST(ApplicationSupportDirectory, FileInTheFolderPlaceIsAnError) {
  TempDirectory xdg;
  ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", xdg.path().string());
  ScopedApplicationId id(kId);
  std::ofstream(xdg.path() / kId) << "not a folder";
  EXPECT_THROW(applicationSupportDirectory(), std::runtime_error);
}

TEST(ApplicationSupportDirectory, NoDataHomeAndNoHomeIsAnError) {
  ScopedEnvironmentVariable xdgVariable("XDG_DATA_HOME", std::nullopt);
  ScopedEnvironmentVariable homeVariable("HOME", std::nullopt);
  EXPECT_THROW(applicationSupportDirectory(), std::runtime_error);
}

}  // namespace
}  // namespace vandrelle
