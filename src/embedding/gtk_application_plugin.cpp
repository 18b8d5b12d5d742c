/*
 * Turns each file or link the GTK application is asked to open into an "open" call on the
 * messenger, logging when nobody listens or the listener refuses. The signal connection holds a
 * reference to the registrar, dropped by releaseRegistrar when the handler is disconnected, so
 * onOpen can always reach the messenger.
 */
#include "embedding/gtk_application_plugin.h"

namespace {

void forwardLink(VandrelleMessenger* messenger, const gchar* link) {
  VandrelleReply reply = vandrelle_messenger_invoke(messenger, VANDRELLE_GTK_APPLICATION_CHANNEL, "open", link);
  if (reply.status == VANDRELLE_REPLY_NOT_IMPLEMENTED) {
    g_message("No listener for the incoming link %s", link);
  } else if (reply.status == VANDRELLE_REPLY_ERROR) {
    g_warning("The incoming link %s was refused: %s", link, reply.value);
  }
  // Freed for every status; the text of a successful reply is not used.
  vandrelle_reply_clear(&reply);
}

void onOpen(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
  VandrelleMessenger* messenger = vandrelle_plugin_registrar_get_messenger(VANDRELLE_PLUGIN_REGISTRAR(data));
  for (gint i = 0; i < count; ++i) {
    gchar* link = g_file_get_uri(files[i]);
    forwardLink(messenger, link);
    g_free(link);
  }
}

void releaseRegistrar(gpointer registrar, GClosure*) { g_object_unref(registrar); }

}  // namespace

void gtk_application_plugin_register_with_registrar(VandrellePluginRegistrar* registrar) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(vandrelle_plugin_registrar_get_view(registrar));
  // Checked first because a view not yet placed in a window has itself or some other widget as its
  // toplevel, which has no application.
  GtkApplication* application = GTK_IS_WINDOW(toplevel) ? gtk_window_get_application(GTK_WINDOW(toplevel)) : nullptr;
  if (!application) {
    g_warning("The GTK application plug-in needs its view inside an application window");
    return;
  }
  g_signal_connect_data(application, "open", G_CALLBACK(onOpen), g_object_ref(registrar), releaseRegistrar,
                        G_CONNECT_DEFAULT);
}
