#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

namespace vandrelle::testkit {

// A real D-Bus session bus of its own (a dbus-daemon run by GTestDBus) that
// DBUS_SESSION_BUS_ADDRESS points at while the object lives; the X display
// that GTestDBus would clear is kept, since the tests need it.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

 private:
  GTestDBus* bus_;
};

}  // namespace vandrelle::testkit
