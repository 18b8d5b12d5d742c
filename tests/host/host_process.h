#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle::testkit {

// The copy of the host program that lies beside this test program, next to a
// lib/ folder that holds the stand-in application library, run as a child
// process with the given arguments and extra environment (stderr goes to a
// file). The destructor ends the process if it still runs.
class HostProcess {
 public:
  HostProcess(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
              const std::filesystem::path& stderrFile);
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the process has ended, none when the deadline passed.
  std::optional<int> waitForExit(std::chrono::milliseconds deadline);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// What the X server says about one top-level window.
struct WindowState {
  bool viewable = false;
  int width = 0;
  int height = 0;
  std::string name;             // WM_NAME
  bool clientSideFrame = false;  // asks for no window-manager decorations: GTK draws a header bar
};

// The windows named "vandrelle" that the process `pid` owns, mapped or not.
std::vector<unsigned long> hostWindows(pid_t pid);
// The mapped windows of the process `pid`, whatever their name.
std::vector<unsigned long> mappedWindows(pid_t pid);
WindowState windowState(unsigned long window);

}  // namespace vandrelle::testkit
