#pragma once

#include "embedding/plugin_registrar.h"

// Opens links in the desktop's default handler for them.
//
// Channel VANDRELLE_URL_LAUNCHER_CHANNEL, method "launch" with the link as
// argument: answers "true" once the handler was started, an error with the
// reason otherwise. Only http and https links are opened, since links reach
// it from remote data (download links) and other schemes can name local
// files or programs.
//
// Threads: main loop only.

#define URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"
#define VANDRELLE_URL_LAUNCHER_CHANNEL "vandrelle/url_launcher"

void url_launcher_plugin_register_with_registrar(VandrellePluginRegistrar* registrar);
