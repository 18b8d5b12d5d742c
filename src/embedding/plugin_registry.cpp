/*
 * Defines the plug-in registry interface and forwards each request to the implementer's
 * get_registrar_for_plugin; the default init installs none, so every implementer has to set it.
 */
#include "embedding/plugin_registry.h"

G_DEFINE_INTERFACE(VandrellePluginRegistry, vandrelle_plugin_registry, G_TYPE_OBJECT)

static void vandrelle_plugin_registry_default_init(VandrellePluginRegistryInterface*) {}

VandrellePluginRegistrar* vandrelle_plugin_registry_get_registrar_for_plugin(VandrellePluginRegistry* registry,
                                                                             const gchar* name) {
  return VANDRELLE_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}
