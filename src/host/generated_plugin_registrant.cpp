/*
 * Asks the registry for one registrar per plug-in, registers each plug-in on it and then drops the
 * references it was handed; a plug-in that needs its registrar longer takes its own reference.
 */
#include "host/generated_plugin_registrant.h"

#include "embedding/gtk_application_plugin.h"
#include "embedding/url_launcher_plugin.h"

void register_plugins(VandrellePluginRegistry* registry) {
  VandrellePluginRegistrar* gtk_registrar =
      vandrelle_plugin_registry_get_registrar_for_plugin(registry, GTK_APPLICATION_PLUGIN_NAME);
  gtk_application_plugin_register_with_registrar(gtk_registrar);
  VandrellePluginRegistrar* url_launcher_registrar =
      vandrelle_plugin_registry_get_registrar_for_plugin(registry, URL_LAUNCHER_PLUGIN_NAME);
  url_launcher_plugin_register_with_registrar(url_launcher_registrar);
  g_object_unref(url_launcher_registrar);
  g_object_unref(gtk_registrar);
}
