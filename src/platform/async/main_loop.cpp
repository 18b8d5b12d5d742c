#include "platform/async/main_loop.h"

#include <glibmm/dispatcher.h>
#include <glibmm/main.h>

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
  std::deque<std::function<void()>> queue;  // guarded by mutex
  std::unique_ptr<Glib::Dispatcher> dispatcher;  // main thread only
  std::thread::id mainThread;
};

Dispatch& dispatch() {
  static Dispatch instance;
  return instance;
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
  if (d.dispatcher) return;
  d.mainThread = std::this_thread::get_id();
  d.dispatcher = std::make_unique<Glib::Dispatcher>();
  d.dispatcher->connect(&runPosted);
}

void MainLoop::uninstall() {
  auto& d = dispatch();
  d.dispatcher.reset();
  std::lock_guard lock(d.mutex);
  d.queue.clear();
}

bool MainLoop::isInstalled() { return dispatch().dispatcher != nullptr; }

bool MainLoop::isMainThread() { return std::this_thread::get_id() == dispatch().mainThread; }

void MainLoop::post(std::function<void()> callback) {
  auto& d = dispatch();
  if (!d.dispatcher) throw std::logic_error("MainLoop::post before MainLoop::install");
  {
    std::lock_guard lock(d.mutex);
    d.queue.push_back(std::move(callback));
  }
  d.dispatcher->emit();
}

}  // namespace vandrelle
