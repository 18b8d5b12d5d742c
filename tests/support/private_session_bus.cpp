#include "tests/support/private_session_bus.h"

namespace vandrelle::testkit {

PrivateSessionBus::PrivateSessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
  const std::optional<std::string> display =
      g_getenv("DISPLAY") ? std::optional<std::string>(g_getenv("DISPLAY")) : std::nullopt;
  g_test_dbus_up(bus_);
  if (display) g_setenv("DISPLAY", display->c_str(), TRUE);
}

PrivateSessionBus::~PrivateSessionBus() {
  g_test_dbus_down(bus_);
  g_object_unref(bus_);
}

}  // namespace vandrelle::testkit
