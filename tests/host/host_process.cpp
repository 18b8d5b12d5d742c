/*
 * Runs the vandrelle executable from the test program's own folder as a child process, and asks
 * the X server about that child's windows by running xdotool, xwininfo and xprop and parsing their
 * text. The child inherits the parent's environment, with the given names overridden, and writes
 * its stderr to a file. waitForExit polls for the child's end and records the reaping, which the
 * destructor checks before it terminates a child that is still running.
 */
#include "tests/host/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <glib.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/files/application_support.h"

extern char** environ;

namespace vandrelle::testkit {
namespace {

// Runs `command`, found on PATH, with its stderr discarded and returns its stdout; only a failure
// to start throws, so a command that exits nonzero still returns whatever it printed.
std::string run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  gchar* output = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
                    &output, nullptr, &status, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("Cannot run " + command.front() + ": " + message);
  }
  std::string text = output ? output : "";
  g_free(output);
  return text;
}

// The rest of the line after the first `key`, or empty when absent: key "Width: " in "Width:
// 800\nHeight: 600" gives "800"; on a last line without a newline, substr clamps to the end of the
// text.
std::string valueAfter(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size();
  return text.substr(start, text.find('\n', start) - start);
}

// Whitespace-separated decimal ids, stopping at the first word that is not a number.
std::vector<unsigned long> windowIds(const std::string& listing) {
  std::istringstream ids(listing);
  std::vector<unsigned long> windows;
  for (unsigned long id = 0; ids >> id;) windows.push_back(id);
  return windows;
}

}  // namespace

HostProcess::HostProcess(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         const std::filesystem::path& stderrFile) {
  const std::string program = (executableDirectory() / "vandrelle").string();
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  gchar** env = g_get_environ();
  // TRUE overwrites a variable the parent already has.
  for (const auto& [name, value] : environment) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn returns an error number instead of setting errno, and takes `program` as a path
  // without searching PATH.
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  g_strfreev(env);
  if (failed) throw std::runtime_error("Cannot start " + program + ": " + g_strerror(failed));
}

HostProcess::~HostProcess() {
  // A reaped pid may already belong to another process, so it is not signalled again; otherwise
  // SIGTERM, five seconds' grace, then SIGKILL and a blocking wait.
  if (reaped_) return;
  ::kill(pid_, SIGTERM);
  if (!waitForExit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> HostProcess::waitForExit(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // Death by a signal reads as 128 plus the signal's number, as shells report it: SIGTERM (15)
      // gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<unsigned long> hostWindows(pid_t pid) {
  return windowIds(run({"xdotool", "search", "--all", "--pid", std::to_string(pid), "--name", "^vandrelle$"}));
}

std::vector<unsigned long> mappedWindows(pid_t pid) {
  return windowIds(run({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid)}));
}

WindowState windowState(unsigned long window) {
  const std::string id = std::to_string(window);
  const std::string info = run({"xwininfo", "-id", id});
  const std::string properties = run({"xprop", "-id", id, "WM_NAME", "_MOTIF_WM_HINTS"});
  WindowState state;
  state.viewable = valueAfter(info, "Map State: ") == "IsViewable";
  // A field missing from the output parses as 0.
  state.width = std::atoi(valueAfter(info, "Width: ").c_str());
  state.height = std::atoi(valueAfter(info, "Height: ").c_str());
  const std::string nameLine = valueAfter(properties, "WM_NAME(");
  const auto open = nameLine.find('"');
  if (open != std::string::npos) state.name = nameLine.substr(open + 1, nameLine.rfind('"') - open - 1);
  // Motif hints "flags, functions, decorations, ...": flag 0x2 with no decorations.
  state.clientSideFrame = valueAfter(properties, "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = ").rfind("0x2, 0x0, 0x0", 0) == 0;
  return state;
}

}  // namespace vandrelle::testkit
