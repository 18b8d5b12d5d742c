#include "platform/async/executor.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace vandrelle {
namespace {

// The process-wide pools, in the order they were made; never freed, so a
// late call after exit stopped them finds a stopped pool, not a destroyed one.
std::mutex& processWidePoolsMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<Executor*>& processWidePools() {  // guarded by processWidePoolsMutex()
  static auto* pools = new std::vector<Executor*>;
  return *pools;
}
// The process whose threads the pools run on. A child forked from it (as
// GLib's test bus forks its watcher) has none of them and may call exit: its
// copy of a pool's lock and condition was taken mid-use, so stopping it there
// waits for ever.
const pid_t poolsProcess = ::getpid();
std::atomic<bool> processExiting{false};

// Exit runs its handlers last registered first, one per pool: each stops the
// last pool made that is still running.
void stopLastProcessWidePool() {
  Executor* pool = nullptr;
  if (::getpid() != poolsProcess) return;
  processExiting = true;
  {
    std::lock_guard lock(processWidePoolsMutex());
    pool = processWidePools().back();
    processWidePools().pop_back();
  }
  pool->stop();
}

}  // namespace

Executor::Executor(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { workLoop(); });
}

Executor::~Executor() { stop(); }

Executor& Executor::background() {
  static Executor& pool = stoppedAtExit(4);
  return pool;
}

Executor& Executor::stoppedAtExit(std::size_t threads) {
  auto* pool = new Executor(threads);
  std::lock_guard lock(processWidePoolsMutex());
  processWidePools().push_back(pool);
  std::atexit(stopLastProcessWidePool);
  return *pool;
}

bool Executor::exiting() { return processExiting; }

void Executor::submit(std::function<void()> job) {
  if (!offer(std::move(job))) throw ExecutorStopped();
}

bool Executor::offer(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void Executor::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  std::lock_guard lock(stopMutex_);
  for (auto& thread : threads_) {
    // A job that ends the process stops the pools from one of their threads.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else if (thread.joinable()) {
      thread.join();
    }
  }
  threads_.clear();
}

void Executor::workLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& error) {
      std::cerr << "Unhandled error in background job: " << error.what() << '\n';
    } catch (...) {
      std::cerr << "Unhandled error in background job\n";
    }
  }
}

}  // namespace vandrelle
