#include "platform/clock/clock.h"

#include <ctime>
#include <mutex>
#include <thread>

namespace vandrelle {
namespace {

std::mutex pinMutex;
std::optional<LocalDateTime> pinned;  // guarded by pinMutex
std::function<void(std::chrono::microseconds)> sleeper;  // guarded by pinMutex

}  // namespace

std::chrono::system_clock::time_point Clock::toInstant(LocalDateTime local) {
  using namespace std::chrono;
  const auto days = floor<std::chrono::days>(local);
  const year_month_day ymd{days};
  const hh_mm_ss<microseconds> time{local - days};
  std::tm tm{};
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(time.hours().count());
  tm.tm_min = static_cast<int>(time.minutes().count());
  tm.tm_sec = static_cast<int>(time.seconds().count());
  tm.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&tm);
  return system_clock::from_time_t(seconds) + time.subseconds();
}

LocalDateTime Clock::toLocal(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  const auto whole = floor<seconds>(instant);
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto date = local_days{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
  return LocalDateTime{date.time_since_epoch()} + hours{tm.tm_hour} + minutes{tm.tm_min} +
         seconds{tm.tm_sec} + duration_cast<microseconds>(instant - whole);
}

LocalDateTime Clock::now() {
  {
    std::lock_guard lock(pinMutex);
    if (pinned) return *pinned;
  }
  return toLocal(std::chrono::system_clock::now());
}

std::chrono::system_clock::time_point Clock::utcNow() {
  {
    std::lock_guard lock(pinMutex);
    if (pinned) return toInstant(*pinned);
  }
  return std::chrono::system_clock::now();
}

void Clock::setNowForTesting(LocalDateTime fixed) {
  std::lock_guard lock(pinMutex);
  pinned = fixed;
}

void Clock::reset() {
  std::lock_guard lock(pinMutex);
  pinned.reset();
  sleeper = nullptr;
}

void Clock::sleepFor(std::chrono::microseconds duration) {
  std::function<void(std::chrono::microseconds)> installed;
  {
    std::lock_guard lock(pinMutex);
    installed = sleeper;
  }
  // Called outside the lock: a test sleeper usually moves the pinned time.
  if (installed) {
    installed(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

void Clock::setSleeperForTesting(std::function<void(std::chrono::microseconds)> newSleeper) {
  std::lock_guard lock(pinMutex);
  sleeper = std::move(newSleeper);
}

std::int64_t Clock::toEpochMilliseconds(LocalDateTime local) {
  using namespace std::chrono;
  return duration_cast<milliseconds>(toInstant(local).time_since_epoch()).count();
}

LocalDateTime Clock::fromEpochMilliseconds(std::int64_t value) {
  using namespace std::chrono;
  return toLocal(system_clock::time_point{milliseconds{value}});
}

}  // namespace vandrelle
