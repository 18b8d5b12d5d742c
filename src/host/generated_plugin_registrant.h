#pragma once

#include "embedding/plugin_registry.h"

// Registers the host's platform plug-ins on `registry`, in a fixed order:
// the GTK application plug-in, then the URL launcher.
void register_plugins(VandrellePluginRegistry* registry);
