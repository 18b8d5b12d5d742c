#pragma once

#include <chrono>
#include <cstdint>

#include "platform/async/task.h"

namespace vandrelle {

// The desktop portal's file chooser on the session bus, as far as the app
// needs to know it before GTK is asked to use it.
//
// GTK hands its native file chooser to the portal inside a sandbox (a
// /.flatpak-info file) or when GTK_USE_PORTAL is "1", and shows its own dialog
// otherwise. A portal it cannot reach it reports as a plain dismissal, which
// would read as the user's cancel; so the app asks the portal first.
//
// Threads: main loop only.
namespace file_chooser_portal {

inline constexpr const char* kBusName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kInterface = "org.freedesktop.portal.FileChooser";
inline constexpr std::chrono::milliseconds kProbeTimeout{5000};

// Whether GTK's native file chooser goes through the portal in this process.
bool gtkUsesPortal();

// Reads the portal's FileChooser "version" property on the session bus,
// without blocking. The task gives the version, or fails with
// std::runtime_error saying why when no session bus, no portal or no file
// chooser on it answers within `timeout`.
Task<std::uint32_t> probe(std::chrono::milliseconds timeout = kProbeTimeout);

}  // namespace file_chooser_portal
}  // namespace vandrelle
