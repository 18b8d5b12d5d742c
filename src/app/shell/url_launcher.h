#pragma once

#include <string>

#include "embedding/app_entry_point.h"

namespace vandrelle {

// Opens links outside the application, in the desktop's default handler,
// through the host's URL-launcher channel ("vandrelle/url_launcher", method
// "launch"). Tests hand it a messenger of their own and watch the channel.
//
// Threads: main loop only.
class UrlLauncher {
 public:
  UrlLauncher() = delete;

  // Where launches go from now on: the messenger the host gave the
  // application (not owned; it lives as long as the host's view). Null
  // forgets it.
  static void useMessenger(VandrelleMessenger* messenger);

  // Opens `link`, which must parse as an absolute https:// URI with a host:
  // links come from remote data, and other schemes can name local files or
  // programs. Throws std::runtime_error naming the reason for another link,
  // without a messenger, or when the host answers with anything but success.
  static void launch(const std::string& link);
};

}  // namespace vandrelle
