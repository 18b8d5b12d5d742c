#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace vandrelle::testkit {

// Announces a window manager of the given name on the test's X server the way
// EWMH window managers do (_NET_SUPPORTING_WM_CHECK and _NET_WM_NAME on a
// check window), without managing anything, for as long as the object lives.
class FakeWindowManager {
 public:
  explicit FakeWindowManager(const std::string& name);
  ~FakeWindowManager();
  FakeWindowManager(const FakeWindowManager&) = delete;
  FakeWindowManager& operator=(const FakeWindowManager&) = delete;

 private:
  Display* display_;
  unsigned long checkWindow_;
};

}  // namespace vandrelle::testkit
