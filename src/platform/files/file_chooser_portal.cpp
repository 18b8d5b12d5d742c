/*
 * Checks whether the desktop portal's file chooser answers on the session bus, without blocking
 * the main loop. probe puts the promise and timeout in a heap ProbeCall, then two GLib callbacks
 * carry it. onBusReady gets the session bus and asks for the FileChooser "version" property.
 * onVersionRead settles the promise with that number or with a reason. Whichever callback settles
 * the promise deletes the ProbeCall.
 */
#include "platform/files/file_chooser_portal.h"

#include <gio/gio.h>
#include <glib.h>

#include <stdexcept>
#include <string>

namespace vandrelle::file_chooser_portal {
namespace {

using Promise = Task<std::uint32_t>::Promise;

struct ProbeCall {
  Promise promise;
  int timeoutMs;
};

void portalFail(const Promise& promise, const std::string& reason) {
  promise.setException(std::make_exception_ptr(std::runtime_error(reason)));
}

// Takes ownership of `error`.
std::string messageOf(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

void onVersionRead(GObject* source, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<ProbeCall*>(data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    portalFail(call->promise, "The desktop's file chooser does not answer: " + messageOf(error));
  } else {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // The property arrives wrapped in a variant; anything but a uint32 is reported as a failure
    // rather than read.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
      call->promise.setValue(g_variant_get_uint32(value));
    } else {
      portalFail(call->promise, "The desktop's file chooser gives a version that is not a number");
    }
    g_variant_unref(value);
    g_variant_unref(reply);
  }
  delete call;
}

void onBusReady(GObject*, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<ProbeCall*>(data);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    portalFail(call->promise, "The desktop's file chooser cannot be reached: no session bus: " + messageOf(error));
    delete call;
    return;
  }
  // The bus may start a portal that is installed but not running, as it
  // would for GTK's own call.
  g_dbus_connection_call(bus, kBusName, kObjectPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kInterface, "version"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, call->timeoutMs, nullptr, onVersionRead, call);
  // Drops the reference g_bus_get_finish returned.
  g_object_unref(bus);
}

}  // namespace

bool gtkUsesPortal() {
  if (g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS)) return true;
  const char* setting = g_getenv("GTK_USE_PORTAL");
  // Only the first character is checked, so any value beginning with '1' counts.
  return setting && setting[0] == '1';
}

Task<std::uint32_t> probe(std::chrono::milliseconds timeout) {
  // The timeout becomes an int of milliseconds for GDBus.
  auto* call = new ProbeCall{Promise(), static_cast<int>(timeout.count())};
  Task<std::uint32_t> task = call->promise.task();
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, onBusReady, call);
  return task;
}

}  // namespace vandrelle::file_chooser_portal
