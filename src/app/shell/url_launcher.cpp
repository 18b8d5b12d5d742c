/*
 * Checks a link is absolute https with a host, then asks the host's messenger to launch it,
 * turning every failure into a runtime_error.
 */
#include "app/shell/url_launcher.h"

#include <glib.h>

#include <stdexcept>

#include "embedding/url_launcher_plugin.h"

namespace vandrelle {
namespace {

// Set by useMessenger.
VandrelleMessenger* messenger = nullptr;  // not owned; main loop only

bool isAbsoluteHttpsLink(const std::string& link) {
  GUri* uri = g_uri_parse(link.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* host = g_uri_get_host(uri);
  // The scheme compares without regard to case, and an empty host fails as a missing one does.
  const bool https = g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 && host && *host;
  g_uri_unref(uri);
  return https;
}

}  // namespace

void UrlLauncher::useMessenger(VandrelleMessenger* host) { messenger = host; }

void UrlLauncher::launch(const std::string& link) {
  if (!isAbsoluteHttpsLink(link)) throw std::runtime_error("Only absolute https:// links are opened: " + link);
  if (!messenger) throw std::runtime_error("No URL launcher: the application runs without its host");
  VandrelleReply reply =
      vandrelle_messenger_invoke(messenger, VANDRELLE_URL_LAUNCHER_CHANNEL, "launch", link.c_str());
  const VandrelleReplyStatus status = reply.status;
  // The reply text is copied before clear frees it, so the message below can still use it.
  const std::string text = reply.value ? reply.value : "";
  vandrelle_reply_clear(&reply);
  if (status == VANDRELLE_REPLY_NOT_IMPLEMENTED) throw std::runtime_error("The host has no URL launcher");
  if (status != VANDRELLE_REPLY_SUCCESS) throw std::runtime_error("The link could not be opened: " + text);
}

}  // namespace vandrelle
