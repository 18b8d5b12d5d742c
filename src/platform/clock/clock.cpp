#include "platform/clock/clock.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/clock/civil_days.h"

namespace vandrelle {
namespace {

std::mutex pinMutex;
std::optional<LocalDateTime> pinned;  // guarded by pinMutex
std::function<void(std::chrono::microseconds)> sleeper;  // guarded by pinMutex

// The zone's offset from UTC, in seconds, at an instant.
long offsetAt(std::time_t instant) {
  std::tm tm{};
  localtime_r(&instant, &tm);
  return tm.tm_gmtoff;
}

// The instant at which the local clock shows `wall` (a local time counted as
// if it were UTC). Decided from the offsets in force a day before and a day
// after, never from what mktime last saw: mktime resolves a repeated hour by
// the previous call's offset, so the same text would give another instant.
// A repeated time is its earlier instant; a skipped one is read with the
// offset before the change, as a clock that was not put forward would show it.
std::time_t instantOfWallTime(std::time_t wall) {
  constexpr std::time_t kDay = 24 * 60 * 60;
  const long before = offsetAt(wall - kDay);
  const long after = offsetAt(wall + kDay);
  const std::time_t withBefore = wall - before;
  const std::time_t withAfter = wall - after;
  const bool beforeShowsWall = offsetAt(withBefore) == before;
  const bool afterShowsWall = offsetAt(withAfter) == after;
  if (beforeShowsWall && afterShowsWall) return std::min(withBefore, withAfter);
  if (afterShowsWall) return withAfter;
  return withBefore;
}

}  // namespace

std::chrono::system_clock::time_point Clock::toInstant(LocalDateTime local) {
  using namespace std::chrono;
  const auto wholeSeconds = floor<seconds>(local);
  const std::time_t wall = static_cast<std::time_t>(wholeSeconds.time_since_epoch().count());
  return system_clock::from_time_t(instantOfWallTime(wall)) + (local - wholeSeconds);
}

LocalDateTime Clock::toLocal(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  return fromEpochMicroseconds(floor<microseconds>(instant).time_since_epoch().count());
}

LocalDateTime Clock::fromEpochMicroseconds(std::int64_t value) {
  using namespace std::chrono;
  const sys_time<microseconds> instant{microseconds{value}};
  const auto whole = floor<seconds>(instant);
  const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm tm{};
  localtime_r(&t, &tm);
  const days date{daysFromCivil(std::int64_t{tm.tm_year} + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                                static_cast<unsigned>(tm.tm_mday))};
  return LocalDateTime{date} + hours{tm.tm_hour} + minutes{tm.tm_min} +
         seconds{tm.tm_sec} + (instant - whole);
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
