#pragma once

#include "embedding/plugin_registrar.h"

// Hands the links that the GTK application is asked to open (its "open"
// signal) to the application library: each link becomes a call of method
// "open" with the link as argument on channel VANDRELLE_GTK_APPLICATION_CHANNEL,
// on which the application's link listener sets its handler.
//
// Threads: main loop only. The connection holds the registrar, and so the
// messenger, for as long as the application lives.

#define GTK_APPLICATION_PLUGIN_NAME "GtkApplicationPlugin"
#define VANDRELLE_GTK_APPLICATION_CHANNEL "vandrelle/gtk_application"

// Needs the registrar's view inside a window of a GtkApplication.
void gtk_application_plugin_register_with_registrar(VandrellePluginRegistrar* registrar);
