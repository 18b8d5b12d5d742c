#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "embedding/app_entry_point.h"

namespace vandrelle::embedding {
class Messenger;
}

// What a plug-in gets to register itself: the messenger on which it offers or
// calls channels, and the view it serves.
//
// Threads: main loop only. Reference-counted; it keeps the messenger alive
// and holds the view weakly.

#define VANDRELLE_TYPE_PLUGIN_REGISTRAR (vandrelle_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(VandrellePluginRegistrar, vandrelle_plugin_registrar, VANDRELLE, PLUGIN_REGISTRAR, GObject)

VandrellePluginRegistrar* vandrelle_plugin_registrar_new(GtkWidget* view,
                                                         std::shared_ptr<vandrelle::embedding::Messenger> messenger);

VandrelleMessenger* vandrelle_plugin_registrar_get_messenger(VandrellePluginRegistrar* registrar);

// The view, or NULL once it has been destroyed.
GtkWidget* vandrelle_plugin_registrar_get_view(VandrellePluginRegistrar* registrar);
