#pragma once

namespace vandrelle {

// The application's version, shown by the settings page and compared by the
// update check.
const char* engineVersion();

}  // namespace vandrelle
