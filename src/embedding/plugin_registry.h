#pragma once

#include <glib-object.h>

#include "embedding/plugin_registrar.h"

// Hands out a registrar per plug-in name; the view implements it.
//
// Threads: main loop only.

struct VandrellePluginRegistry;
struct VandrellePluginRegistryInterface {
  GTypeInterface parent_interface;
  VandrellePluginRegistrar* (*get_registrar_for_plugin)(VandrellePluginRegistry* registry, const gchar* name);
};

GType vandrelle_plugin_registry_get_type(void);
#define VANDRELLE_TYPE_PLUGIN_REGISTRY (vandrelle_plugin_registry_get_type())
#define VANDRELLE_PLUGIN_REGISTRY(object) \
  (G_TYPE_CHECK_INSTANCE_CAST((object), VANDRELLE_TYPE_PLUGIN_REGISTRY, VandrellePluginRegistry))

// A new reference to the registrar for the plug-in called `name`; release it
// with g_object_unref once the plug-in is registered.
VandrellePluginRegistrar* vandrelle_plugin_registry_get_registrar_for_plugin(VandrellePluginRegistry* registry,
                                                                             const gchar* name);
