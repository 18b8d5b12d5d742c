#include "tests/support/private_session_bus.h"

#include <filesystem>

namespace vandrelle::testkit {
namespace {

constexpr const char* kAccessibilityService = "/usr/share/dbus-1/services/org.a11y.Bus.service";

}  // namespace

PrivateSessionBus::PrivateSessionBus(BusServices services) : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
  if (services == BusServices::accessibility) {
    // A folder holding only the accessibility bus's service file: the
    // system's folder would also offer services the tests must not reach.
    serviceFolder_.emplace();
    std::filesystem::copy_file(kAccessibilityService, serviceFolder_->path() / "org.a11y.Bus.service");
    g_test_dbus_add_service_dir(bus_, serviceFolder_->path().c_str());
  }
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
