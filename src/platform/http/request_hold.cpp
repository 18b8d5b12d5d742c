#include "platform/http/request_hold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/async/executor.h"

namespace vandrelle {
namespace {

std::mutex holdMutex;
std::condition_variable holdReleased;
bool requestsHeld = false;  // guarded by holdMutex

}  // namespace

void RequestHold::hold() {
  std::lock_guard lock(holdMutex);
  requestsHeld = true;
}

void RequestHold::release() {
  {
    std::lock_guard lock(holdMutex);
    requestsHeld = false;
  }
  holdReleased.notify_all();
}

bool RequestHold::isHeld() {
  std::lock_guard lock(holdMutex);
  return requestsHeld;
}

bool RequestHold::waitForRelease() {
  using namespace std::chrono_literals;
  std::unique_lock lock(holdMutex);
  // Woken now and then: the pools' stop at exit joins this thread, and
  // nothing releases the hold once the program is ending.
  while (!holdReleased.wait_for(lock, 50ms, [] { return !requestsHeld; })) {
    if (Executor::exiting()) return false;
  }
  return true;
}

}  // namespace vandrelle
