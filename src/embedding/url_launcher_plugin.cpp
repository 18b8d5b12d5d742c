/*
 * Serves the URL launcher channel: handleCall answers method "launch" by checking the link's
 * scheme and handing it to the desktop's default handler through GIO, and answers every other
 * method as not implemented.
 */
#include "embedding/url_launcher_plugin.h"

namespace {

bool isWebLink(const gchar* link) {
  const char* scheme = g_uri_peek_scheme(link);
  return scheme && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"));
}

VandrelleReply launch(const gchar* link) {
  if (!link || !isWebLink(link)) {
    return vandrelle_reply_error("Only http and https links can be opened");
  }
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
  GError* error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(link, G_APP_LAUNCH_CONTEXT(context), &error);
  g_object_unref(context);
  if (!launched) {
    VandrelleReply reply = vandrelle_reply_error(error->message);
    g_error_free(error);
    return reply;
  }
  return vandrelle_reply_success("true");
}

VandrelleReply handleCall(const gchar* method, const gchar* argument, gpointer) {
  if (g_str_equal(method, "launch")) return launch(argument);
  return vandrelle_reply_not_implemented();
}

}  // namespace

void url_launcher_plugin_register_with_registrar(VandrellePluginRegistrar* registrar) {
  // No user data and no destroy notify, since the handler keeps no state.
  vandrelle_messenger_set_handler(vandrelle_plugin_registrar_get_messenger(registrar), VANDRELLE_URL_LAUNCHER_CHANNEL,
                                  handleCall, nullptr, nullptr);
}
