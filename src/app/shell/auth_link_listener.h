#pragma once

#include "embedding/app_entry_point.h"

namespace vandrelle {

// Takes the confirmation and reset links that the desktop hands to the GTK
// application ("open" on the GTK application channel) and completes them
// with the backend client's PKCE code exchange; the result reaches the
// screens through the authentication-state stream. A link without a code
// answers with an error; other methods are not implemented.
// Threads: main loop; after initializeBackendClient.
void listenForAuthLinks(VandrelleMessenger* messenger);

}  // namespace vandrelle
