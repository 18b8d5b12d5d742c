// The private X server takes every client, even one that connects the moment
// the last one has left: a journey starts a program right after the one
// before it ended.
#include "tests/host/private_x_server.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

// Xlib last: its macros (None, Bool, Status) break other headers.
#include <X11/Xlib.h>

namespace vandrelle::testkit {
namespace {

// An X server resets when its last client leaves and refuses connections
// meanwhile; a few hundred rounds met that every time before the server was
// told not to reset.
TEST(PrivateXServer, AClientThatConnectsAsTheLastOneLeavesIsTaken) {
  PrivateXServer server;
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    Display* client = XOpenDisplay(server.display().c_str());
    if (!client) {
      ++refused;
      continue;
    }
    XSync(client, False);
    XCloseDisplay(client);
  }
  EXPECT_EQ(0, refused) << "of 300 connections to " << server.display();
}

// Whether process `pid` has ended: gone, or a zombie no one has reaped yet.
bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Reads `fd` until its end, for at most `limit`; false when the end never came.
bool readsToTheEnd(int fd, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[256];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) return false;
  }
  return false;
}

// A test program that crashes while it holds a private X server must not
// leave the server behind, nor let it hold the program's output open: the
// test runner would wait on that output forever.
TEST(PrivateXServer, DiesWithAParentThatIsKilledAndLeavesItsOutput) {
  int output[2];
  ASSERT_EQ(0, ::pipe(output));
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    PrivateXServer server;
    const std::string line = std::to_string(server.pid()) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) ::_exit(1);
    ::pause();  // killed here, as a crash would end it
    ::_exit(0);
  }
  ::close(output[1]);
  std::string serverPid;
  char c = 0;
  while (::read(output[0], &c, 1) == 1 && c != '\n') serverPid.push_back(c);
  ASSERT_FALSE(serverPid.empty()) << "the parent started no X server";
  ::kill(parent, SIGKILL);
  ::waitpid(parent, nullptr, 0);

  const pid_t server = static_cast<pid_t>(std::stol(serverPid));
  EXPECT_TRUE(readsToTheEnd(output[0], std::chrono::seconds(10))) << "the X server still holds the parent's output";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!processEnded(server) && std::chrono::steady_clock::now() < deadline) ::usleep(20'000);
  const bool ended = processEnded(server);
  EXPECT_TRUE(ended) << "Xvfb " << server << " outlived its parent";
  if (!ended) ::kill(server, SIGKILL);  // the test's own leftover
  ::close(output[0]);
}

}  // namespace
}  // namespace vandrelle::testkit
