// What `cmake --install` gives the desktop: the entry, the icons and the
// AppStream metainfo, installed for the component "desktop" into a fresh
// prefix.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {
namespace {

// The file name under share/applications and the id GIO reports for the installed entry.
constexpr char kDesktopId[] = "app.vandrelle.Vandrelle.desktop";
constexpr char kIconName[] = "app.vandrelle.Vandrelle";
// Each size N is expected as an N×N PNG in the hicolor folder "NxN"; a missing size fails that
// size only.
constexpr std::array<int, 9> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// exitedWithZero stays false when the program could not be started; output then holds the spawn
// error instead.
struct CommandResult {
  bool exitedWithZero = false;
  std::string output;  // standard output and error
};

// Runs the command to completion, searching PATH so bare tool names resolve, and gathers both of
// its output streams.
CommandResult runCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // The argv pointers point into `command`'s strings, so they stay valid only for this call.
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  // The argument vector must end in a null pointer.
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  CommandResult result;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status,
                    &error)) {
    result.output = "cannot run " + command.front() + ": " + error->message;
    g_error_free(error);
    return result;
  }
  // True only for a normal exit with status 0; a death by signal counts as failure.
  result.exitedWithZero = g_spawn_check_wait_status(status, nullptr);
  // Standard output comes first and standard error after it, so how the two were interleaved is
  // lost.
  result.output = std::string(out ? out : "") + (err ? err : "");
  g_free(out);
  g_free(err);
  return result;
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads raw bytes; a missing file gives an empty string because the stream fails and the
  // iterator starts at its end.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header chunk; {0, 0} for anything else.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& path) {
  const std::string bytes = readWholeFile(path);
  // 24 bytes cover the 8-byte signature, the chunk length (4), the "IHDR" tag (4), the width (4)
  // and the height (4).
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  // Reads four bytes as a big-endian number, as PNG stores them: 00 00 01 00 gives 256.
  const auto bigEndian = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  // In the IHDR chunk the width sits at offset 16 and the height at offset 20.
  return {bigEndian(16), bigEndian(20)};
}

// Each test installs into its own empty prefix, so earlier runs cannot leave stale files behind; a
// failed install stops the test in SetUp.
class DesktopEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto installed = runCommand({VANDRELLE_CMAKE_COMMAND, "--install", VANDRELLE_BUILD_TREE, "--prefix",
                                       prefix_.path().string(), "--component", "desktop"});
    ASSERT_TRUE(installed.exitedWithZero) << installed.output;
  }

  std::filesystem::path share() const { return prefix_.path() / "share"; }
  std::filesystem::path entry() const { return share() / "applications" / kDesktopId; }

  TempDirectory prefix_;
};

TEST_F(DesktopEntry, TheEntryAndTheMetainfoPassTheDesktopsValidators) {
  const auto entryCheck = runCommand({"desktop-file-validate", entry().string()});
  EXPECT_TRUE(entryCheck.exitedWithZero) << entryCheck.output;
  EXPECT_EQ("", entryCheck.output) << "hints and warnings count too";

  const auto metainfo = share() / "metainfo" / "app.vandrelle.Vandrelle.metainfo.xml";
  // --no-net keeps the validation offline.
  const auto metainfoCheck = runCommand({"appstreamcli", "validate", "--no-net", metainfo.string()});
  EXPECT_TRUE(metainfoCheck.exitedWithZero) << metainfoCheck.output;
  // The tree check also finds the entry the metainfo launches.
  const auto treeCheck = runCommand({"appstreamcli", "validate-tree", "--no-net", prefix_.path().string()});
  EXPECT_TRUE(treeCheck.exitedWithZero) << treeCheck.output;
}

TEST_F(DesktopEntry, TheIconComesInEveryThemeSizeAndScalable) {
  const auto theme = share() / "icons" / "hicolor";
  for (const int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const auto expected = std::pair<std::uint32_t, std::uint32_t>(size, size);
    EXPECT_EQ(expected, pngSize(theme / folder / "apps" / (std::string(kIconName) + ".png"))) << folder;
  }
  // A missing SVG reads as an empty string, so the find fails and the message says so.
  const std::string svg = readWholeFile(theme / "scalable" / "apps" / (std::string(kIconName) + ".svg"));
  EXPECT_NE(std::string::npos, svg.find("<svg")) << "no scalable icon";
}

// The desktop's own lookup, as a mail program's click makes it: the link's
// scheme leads to the entry, which starts the installed program with the
// link as its one argument (a stand-in program records it).
TEST_F(DesktopEntry, TheDesktopOpensAVandrelleLinkWithTheInstalledProgram) {
  // Empty user data and config homes keep the user's own default-application choices out of the
  // lookup.
  TempDirectory userFolders;
  // Only the prefix's share folder is searched, so the installed entry is the only candidate.
  ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", share().string());
  ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", (userFolders.path() / "data").string());
  ScopedEnvironmentVariable configHome("XDG_CONFIG_HOME", (userFolders.path() / "config").string());
  const auto record = userFolders.path() / "arguments";
  std::filesystem::create_directories(prefix_.path() / "bin");
  const auto program = prefix_.path() / "bin" / "vandrelle";
  // The script writes each argument on its own line into a ".part" file and then renames it, so
  // the poll below never reads a half-written record.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << ".part' && mv '"
                         << record.string() << ".part' '" << record.string() << "'\n";
  // owner_all replaces the file's permission bits with read, write and execute for the owner,
  // which makes the script runnable.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  // GIO answers from the x-scheme-handler/vandrelle association. The caller owns the reference it
  // returns, and it is released below.
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme("vandrelle");
  ASSERT_NE(nullptr, handler) << "no application for vandrelle: links";
  EXPECT_STREQ(kDesktopId, g_app_info_get_id(handler));
  EXPECT_STREQ("Vandrelle", g_app_info_get_name(handler));
  // The entry must launch the prefix's bin/vandrelle, which is the script written above.
  EXPECT_EQ(program.string(), g_app_info_get_executable(handler));
  EXPECT_STREQ("Office;Finance;", g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(handler)));
  // For a themed icon the string form is its name; the caller frees it.
  gchar* icon = g_icon_to_string(g_app_info_get_icon(handler));
  EXPECT_STREQ(kIconName, icon);
  g_free(icon);
  g_object_unref(handler);

  // The query's '&', '-' and '_' must reach the program unchanged, as one argument.
  const std::string link = "vandrelle://auth-callback?code=AbC-123_x&type=signup";
  GError* error = nullptr;
  ASSERT_TRUE(g_app_info_launch_default_for_uri(link.c_str(), nullptr, &error)) << error->message;
  // Launching does not wait for the program, so the main loop is pumped until the record file
  // appears.
  ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(record); }));
  // printf '%s\n' prints one line per argument, so exactly one argument gives the link followed by
  // a single newline.
  EXPECT_EQ(link + "\n", readWholeFile(record));
}

}  // namespace
}  // namespace vandrelle::testkit
