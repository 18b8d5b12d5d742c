#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {

// What the private bus can start on request besides itself.
enum class BusServices {
  none,
  // The accessibility bus, so that programs on the bus publish their widget
  // tree and a test can read it and press its buttons.
  accessibility,
};

// A real D-Bus session bus of its own (a dbus-daemon run by GTestDBus) that
// DBUS_SESSION_BUS_ADDRESS points at while the object lives; the X display
// that GTestDBus would clear is kept, since the tests need it. No desktop
// portal is ever on it.
class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(BusServices services = BusServices::none);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

 private:
  GTestDBus* bus_;
  std::optional<TempDirectory> serviceFolder_;
};

}  // namespace vandrelle::testkit
