#pragma once

#include <glib-object.h>

#include "embedding/plugin_registrar.h"

// Hands out a registrar per plug-in name; the view implements it.
//
// Threads: main loop only.

#define VANDRELLE_TYPE_PLUGIN_REGISTRY (vandrelle_plugin_registry_get_type())
G_DECLARE_INTERFACE(VandrellePluginRegistry, vandrelle_plugin_registry, VANDRELLE, PLUGIN_REGISTRY, GObject)

// The name of the interface struct is the one G_DECLARE_INTERFACE declares.
struct _VandrellePluginRegistryInterface {
  GTypeInterface parent_interface;
  VandrellePluginRegistrar* (*get_registrar_for_plugin)(VandrellePluginRegistry* registry, const gchar* name);
};

// A new reference to the registrar for the plug-in called `name`; release it
// with g_object_unref once the plug-in is registered.
VandrellePluginRegistrar* vandrelle_plugin_registry_get_registrar_for_plugin(VandrellePluginRegistry* registry,
                                                                             const gchar* name);
