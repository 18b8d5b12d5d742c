#include "platform/async/main_loop.h"

#include <glibmm/dispatcher.h>
#include <glibmm/main.h>

#include <atomic>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vandrelle {
namespace {

struct Dispatch {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;       // guarded by mutex
  std::unique_ptr<Glib::Dispatcher> dispatcher;  // guarded by mutex; made and destroyed on the main thread
  bool everInstalled = false;                    // guarded by mutex
  std::atomic<std::thread::id> mainThread;
};

// Never destroyed: a worker may still post while static objects are torn
// down at exit, and must find an uninstalled loop, not freed memory.
Dispatch& dispatch() {
  static Dispatch* const instance = new Dispatch;
  return *instance;
}

void runPosted() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(dispatch().mutex);
    batch.swap(dispatch().queue);
  }
  for (auto& callback : batch) {
    try {
      callback();
    } catch (const std::exception& error) {
      std::cerr << "Unhandled error in main-loop callback: " << error.what() << '\n';
    } catch (...) {
      std::cerr << "Unhandled error in main-loop callback\n";
    }
  }
}

}  // namespace

void MainLoop::install() {
  auto& d = dispatch();
  std::lock_guard lock(d.mutex);
  if (d.dispatcher) return;
  d.mainThread = std::this_thread::get_id();
  d.dispatcher = std::make_unique<Glib::Dispatcher>();
  d.dispatcher->connect(&runPosted);
  d.everInstalled = true;
}

void MainLoop::uninstall() {
  auto& d = dispatch();
  std::unique_ptr<Glib::Dispatcher> dispatcher;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(d.mutex);
    dispatcher = std::move(d.dispatcher);
    dropped.swap(d.queue);
  }
  // Both go outside the lock: a dropped callback's captures may post again.
}

bool MainLoop::isInstalled() {
  auto& d = dispatch();
  std::lock_guard lock(d.mutex);
  return d.dispatcher != nullptr;
}

bool MainLoop::isMainThread() { return std::this_thread::get_id() == dispatch().mainThread.load(); }

void MainLoop::post(std::function<void()> callback) {
  auto& d = dispatch();
  std::unique_lock lock(d.mutex);
  if (!d.dispatcher) {
    if (!d.everInstalled) throw std::logic_error("MainLoop::post before MainLoop::install");
    lock.unlock();
    return;  // the loop is gone: the callback is dropped, destroyed here
  }
  // One wake-up per batch: the handler takes every callback queued until it
  // runs. Emitting under the lock keeps the dispatcher alive during the call.
  const bool wake = d.queue.empty();
  d.queue.push_back(std::move(callback));
  if (wake) d.dispatcher->emit();
}

}  // namespace vandrelle
