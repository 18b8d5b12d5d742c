#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "platform/async/executor.h"

namespace vandrelle {
namespace {

// A child forked while the process-wide pools idle (GLib's test bus forks a
// watcher that later calls exit) has none of their threads: its exit ends
// at once instead of stopping pools it does not run.
TEST(Executor, AForkedChildThatExitsDoesNotWaitOnThePoolsOfItsParent) {
  Executor::background().run([] {}).wait();
  const pid_t child = ::fork();
  ASSERT_NE(-1, child);
  if (child == 0) std::exit(0);
  const int exited = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  ASSERT_NE(-1, exited);
  pollfd watch{.fd = exited, .events = POLLIN, .revents = 0};
  const bool ended = ::poll(&watch, 1, 30'000) == 1;  // a bound, not a timing: it ends at once or never
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(exited);
  EXPECT_TRUE(ended) << "the forked child's exit waited on its parent's pools";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Executor, StoppingRunsWhatWasQueuedAndRefusesLaterWork) {
  Executor pool(1);
  std::promise<void> gate;
  pool.submit([opened = gate.get_future().share()] { opened.wait(); });
  const auto queued = pool.run([] { return 5; });
  std::thread stopper([&] { pool.stop(); });
  gate.set_value();
  stopper.join();
  EXPECT_EQ(5, queued.wait());
  EXPECT_THROW(pool.run([] { return 1; }).wait(), ExecutorStopped);
  EXPECT_THROW(pool.submit([] {}), ExecutorStopped);
}

TEST(Executor, AJobWaitingOnAStoppedPoolEndsWithItsError) {
  Executor lookups(1);
  Executor waiter(1);
  lookups.stop();
  const auto waited = waiter.run([&] { return lookups.run([] { return 1; }).wait(); });
  EXPECT_THROW(waited.wait(), ExecutorStopped);
}

}  // namespace
}  // namespace vandrelle
