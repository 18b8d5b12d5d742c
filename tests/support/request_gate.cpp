/*
 * Built on a shared future: hold swaps in the future of a fresh promise, and release fulfils that
 * promise and installs an already-ready future if needed. pass copies the future under the lock
 * and waits on the copy outside it, so release can run while handlers wait.
 */
#include "tests/support/request_gate.h"

namespace vandrelle::testkit {

RequestGate::RequestGate() { release(); }

RequestGate::~RequestGate() { release(); }

void RequestGate::hold() {
  std::lock_guard lock(mutex_);
  if (held_) return;
  held_.emplace();
  open_ = held_->get_future().share();
}

void RequestGate::release() {
  std::lock_guard lock(mutex_);
  if (held_) held_->set_value();
  held_.reset();
  if (!open_.valid() || open_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    std::promise<void> open;
    open.set_value();
    open_ = open.get_future().share();
  }
}

void RequestGate::pass() {
  std::shared_future<void> open;
  {
    std::lock_guard lock(mutex_);
    open = open_;
  }
  open.wait();
}

}  // namespace vandrelle::testkit
