/*
 * Registers a handler on the GTK application channel that turns an "open" link's sign-in code into
 * a session exchange.
 */
#include "app/shell/auth_link_listener.h"

#include <cstring>

#include "embedding/gtk_application_plugin.h"
#include "platform/backend/auth_link.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

VandrelleReply openLink(const gchar* method, const gchar* argument, gpointer) {
  // Any other method answers not-implemented; a null argument reads as empty text.
  if (std::strcmp(method, "open") != 0) return vandrelle_reply_not_implemented();
  const auto code = authCodeOfLink(argument ? argument : "");
  if (!code) return vandrelle_reply_error("The link carries no sign-in code");
  // A failed exchange is logged by the continuation; the screens see no change.
  BackendClient::auth().exchangeCodeForSession(*code).then([](AuthSession) {});
  // Success is answered at once, before the exchange completes.
  return vandrelle_reply_success("true");
}

}  // namespace

void listenForAuthLinks(VandrelleMessenger* messenger) {
  vandrelle_messenger_set_handler(messenger, VANDRELLE_GTK_APPLICATION_CHANNEL, &openLink, nullptr, nullptr);
}

}  // namespace vandrelle
