// Runs a copy of the real host program, with the stand-in application library
// in lib/ beside it, under the test's X server and a private session bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/fake_window_manager.h"
#include "tests/host/host_process.h"
#include "tests/support/private_session_bus.h"
#include "tests/host/private_x_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {
namespace {

using std::chrono::milliseconds;

// A file that is missing or cannot be opened yields an empty string, so failure messages print
// nothing rather than failing themselves.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns a record of NUL-terminated entries back into the argument list; each entry, the last
// included, is expected to end in '\0'. Example: "a\0--b\0" has size 6, giving "a" at 0 and "--b"
// at 2, then start becomes 6 and the loop ends. An empty record gives an empty list, which is how
// the no-argument case equals {}.
std::vector<std::string> splitRecord(const std::string& record) {
  std::vector<std::string> entries;
  for (size_t start = 0; start < record.size();) {
    const auto end = record.find('\0', start);
    entries.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

// Every wait in these tests shares one 20-second bound. It returns false on timeout, so the
// assertions fail and print the child's stderr instead of hanging.
bool waitFor(const std::function<bool()>& condition) { return pumpUntil(condition, std::chrono::seconds(20)); }

class HostProgram : public ::testing::Test {
 protected:
  // Releases the host processes before the fixture's members are destroyed, while the folder they
  // write into and the bus they use still exist.
  void TearDown() override { processes_.clear(); }

  // Starts the host; its arguments are recorded in record(index).
  HostProcess& start(const std::vector<std::string>& arguments, std::map<std::string, std::string> environment = {}) {
    // The index is the number of hosts started so far. The first start therefore uses record-0 and
    // stderr-0, the second record-1 and stderr-1, and tests refer to those files by start order.
    const auto index = processes_.size();
    // emplace leaves a key the caller already passed untouched, so an explicit environment entry
    // wins over these defaults.
    environment.emplace("VANDRELLE_STAND_IN_RECORD", record(index).string());
    // The data home is folder/data, the same directory where the link-launcher test writes its
    // .desktop entry.
    environment.emplace("XDG_DATA_HOME", (folder_.path() / "data").string());
    processes_.push_back(std::make_unique<HostProcess>(arguments, environment, stderrFile(index)));
    // The reference stays valid when later starts grow the vector, because the vector holds
    // unique_ptrs and moving them leaves the objects where they are.
    return *processes_.back();
  }

  std::filesystem::path record(size_t index) const { return folder_.path() / ("record-" + std::to_string(index)); }
  std::filesystem::path stderrFile(size_t index) const { return folder_.path() / ("stderr-" + std::to_string(index)); }

  // The one window of the process once it is mapped.
  std::optional<WindowState> mappedWindow(const HostProcess& process) {
    // Polls until the process has exactly one window and it is viewable; with two windows it never
    // succeeds. If the wait runs out, mapped stays empty, so callers test the result as a bool.
    std::optional<WindowState> mapped;
    waitFor([&] {
      const auto windows = hostWindows(process.pid());
      if (windows.size() == 1 && windowState(windows.front()).viewable) mapped = windowState(windows.front());
      return mapped.has_value();
    });
    return mapped;
  }

  // Declared first, so it is destroyed last, after the bus and the processes.
  TempDirectory folder_;
  PrivateSessionBus bus_;  // children inherit its address: a real bus, on which non-unique matters
  // Declared last, so it is destroyed first even without TearDown.
  std::vector<std::unique_ptr<HostProcess>> processes_;
};

// Three lists must reach the application exactly as given: an empty one, one with a space inside
// an entry, and ones with words that look like GTK or GApplication options.
TEST_F(HostProgram, ApplicationReceivesEveryArgumentAfterTheProgramNameUnparsed) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a", "--b", "c d", "--gtk-debug=all"},
      {"--help", "--gapplication-service", "--display=:4242", "--class=other", "-"},
  };
  // Each case starts a new host whose index equals i, so record(i) and stderrFile(i) belong to
  // case i. Earlier hosts stay in processes_ until TearDown.
  for (size_t i = 0; i < cases.size(); ++i) {
    HostProcess& host = start(cases[i]);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(record(i)); })) << readFile(stderrFile(i));
    EXPECT_EQ(cases[i], splitRecord(readFile(record(i)))) << "case " << i;
    EXPECT_TRUE(mappedWindow(host)) << "case " << i << ": " << readFile(stderrFile(i));
  }
}

TEST_F(HostProgram, TwoStartsAtOnceAreTwoProcessesEachWithItsOwnWindow) {
  HostProcess& first = start({"first"});
  HostProcess& second = start({"second"});
  EXPECT_TRUE(mappedWindow(first)) << readFile(stderrFile(0));
  EXPECT_TRUE(mappedWindow(second)) << readFile(stderrFile(1));
  EXPECT_EQ(std::vector<std::string>{"first"}, splitRecord(readFile(record(0))));
  EXPECT_EQ(std::vector<std::string>{"second"}, splitRecord(readFile(record(1))));
  // A zero wait only checks whether the host has ended. Both hosts must still be running, which a
  // start that handed its arguments to another instance and then ended would fail.
  EXPECT_FALSE(first.waitForExit(milliseconds(0))) << "the first start handed over and ended";
  EXPECT_FALSE(second.waitForExit(milliseconds(0))) << "the second start handed over and ended";
}

TEST_F(HostProgram, WindowIsPlainlyTitledWithoutGnomeShell) {
  // The test server runs no window manager, so GDK knows no name for it.
  const auto window = mappedWindow(start({}));
  ASSERT_TRUE(window);
  // With no window manager name, the window keeps the plain program name and has no client-side
  // frame.
  EXPECT_EQ("vandrelle", window->name);
  EXPECT_FALSE(window->clientSideFrame) << "a header bar was built";
}

TEST_F(HostProgram, WindowGetsAHeaderBarUnderGnomeShell) {
  // Declared before the host starts, so the host connects to this server and not the shared one.
  PrivateXServer server;  // what the fake window manager announces reaches every client of its server
  FakeWindowManager gnomeShell("GNOME Shell");
  // DISPLAY is also passed explicitly, so the host uses the private server where the name is
  // announced.
  HostProcess& host = start({}, {{"DISPLAY", server.display()}});

  std::optional<WindowState> window;
  ASSERT_TRUE(waitFor([&] {
    // Accepts the first moment mappedWindows reports exactly one window for the host, then keeps
    // that window's state.
    const auto mapped = mappedWindows(host.pid());
    if (mapped.size() == 1) window = windowState(mapped.front());
    return window.has_value();
  })) << readFile(stderrFile(0));
  EXPECT_TRUE(window->clientSideFrame) << "no header bar: the window asks for decorations";
}

TEST_F(HostProgram, WindowStaysUnmappedUntilFirstFrameThenMapsAt1280By720) {
  const auto gate = folder_.path() / "attach";
  const auto waiting = folder_.path() / "waiting";
  HostProcess& host = start(
      {}, {{"VANDRELLE_STAND_IN_ATTACH_WHEN", gate.string()}, {"VANDRELLE_STAND_IN_WAITING", waiting.string()}});
  // The record comes first: it shows the application has started.
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(record(0)); })) << readFile(stderrFile(0));
  // The host's X requests may still be unflushed when the application starts.
  std::vector<unsigned long> windows;
  // Only the number of windows is checked here; whether they are viewable is checked after the
  // host has had a chance to flush its requests.
  ASSERT_TRUE(waitFor([&] {
    windows = hostWindows(host.pid());
    return windows.size() == 1;
  })) << "the window exists, hidden, while the application starts";
  // The host's main loop has run since it built the window (and so sent its
  // X requests): the application polled its gate there.
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(waiting); })) << readFile(stderrFile(0));
  // Checked only after the waiting file appeared, so an unflushed map request cannot make this
  // pass wrongly.
  EXPECT_FALSE(windowState(windows.front()).viewable) << "mapped before the first frame";

  std::ofstream(gate).put('\n');
  const auto window = mappedWindow(host);
  ASSERT_TRUE(window) << readFile(stderrFile(0));
  EXPECT_EQ(1280, window->width);
  EXPECT_EQ(720, window->height);
}

// Of the five arguments, only the custom-scheme link and the mailto link must reach the listener,
// in command-line order. The flag, the file path and the plain word must not.
TEST_F(HostProgram, LinksOnTheCommandLineReachTheApplicationsListenerOnceItsRootIsAttached) {
  const auto gate = folder_.path() / "attach";
  const auto waiting = folder_.path() / "waiting";
  const auto links = folder_.path() / "links";
  const std::vector<std::string> arguments = {"--flag", "vandrelle://auth-callback?code=abc&type=signup",
                                              "/home/user/file.csv", "mailto:user@vandrelle.test", "plain"};
  HostProcess& host = start(arguments, {{"VANDRELLE_STAND_IN_ATTACH_WHEN", gate.string()},
                                        {"VANDRELLE_STAND_IN_WAITING", waiting.string()},
                                        {"VANDRELLE_STAND_IN_LINKS", links.string()}});
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(waiting); })) << readFile(stderrFile(0));
  // While the gate is closed the listener is not attached, so no link may have gone out yet.
  EXPECT_FALSE(std::filesystem::exists(links)) << "a link went out before the application listened";

  std::ofstream(gate).put('\n');
  ASSERT_TRUE(mappedWindow(host)) << readFile(stderrFile(0));
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(links); })) << readFile(stderrFile(0));
  // One "open <link>" line per delivered link, in argument order.
  EXPECT_EQ("open vandrelle://auth-callback?code=abc&type=signup\nopen mailto:user@vandrelle.test\n", readFile(links));
  // Delivering links does not remove them from what the application receives as arguments.
  EXPECT_EQ(arguments, splitRecord(readFile(record(0)))) << "the application still gets every argument";
  // The host's stderr must not contain the text "incoming link".
  EXPECT_EQ(std::string::npos, readFile(stderrFile(0)).find("incoming link")) << readFile(stderrFile(0));
}

TEST_F(HostProgram, UrlLauncherHandsTheLinkToTheDesktopDefaultHandler) {
  const auto data = folder_.path() / "data";
  const auto config = folder_.path() / "config";
  const auto opened = folder_.path() / "opened";
  const auto handler = folder_.path() / "browser.sh";
  // Builds a private desktop under the folder: a shell-script handler, a .desktop entry for
  // x-scheme-handler/https, and a mimeapps.list that makes it the default.
  std::filesystem::create_directories(data / "applications");
  std::filesystem::create_directories(config);
  // The script writes the link to a .part file and then renames it, so opened appears only with
  // its full content and a reader never sees it half-written.
  std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '"
                         << opened.string() << ".part' '" << opened.string() << "'\n";
  // owner_all includes execute permission, which Exec needs to run the script.
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  // Written under folder/data/applications, the data home that start sets for every host.
  std::ofstream(data / "applications" / "vandrelle-test-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << handler.string()
      << " %u\nMimeType=x-scheme-handler/https;\n";
  std::ofstream(config / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=vandrelle-test-browser.desktop\n";
  const std::string link = "https://downloads.vandrelle.test/release?version=1.2&os=linux";
  const auto reply = folder_.path() / "reply";

  // XDG_CONFIG_HOME points at config, so the default set in its mimeapps.list is the one found.
  start({}, {{"XDG_CONFIG_HOME", config.string()},
             {"VANDRELLE_STAND_IN_OPEN_URL", link},
             {"VANDRELLE_STAND_IN_REPLY", reply.string()}});

  // The handler may finish before the launcher's reply is written: wait for both.
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(opened) && std::filesystem::exists(reply); }))
      << readFile(stderrFile(0));
  EXPECT_EQ(link, readFile(opened));
  EXPECT_EQ("0 true", readFile(reply));
}

}  // namespace
}  // namespace vandrelle::testkit
