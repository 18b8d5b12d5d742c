#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vandrelle::devbackend {

// The largest request body read by default: a sync row of 100,000
// transactions is about 40 MB. A larger one is refused with 413.
inline constexpr std::size_t kDefaultMaxBodyBytes = 128u * 1024 * 1024;

// How one run of the local server is set up; the defaults are those of the
// default build, which points the application at this server.
struct DevBackendOptions {
  int port;                            // 0: any free port
  std::filesystem::path dataFile;      // its SQLite file
  std::string anonKey;                 // the only apikey it accepts
  std::string jwtSecret;               // signs its access tokens
  int tokenLifetimeSeconds = 3600;     // of each access token
  bool confirmEmail = false;           // sign-ups wait for a confirmed address
  bool devHooks = false;               // serve the /_dev/ test hooks
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // larger request bodies get 413
};

// The default build's options, with the data file in the XDG state home
// (made on first use, mode 0700).
DevBackendOptions defaultDevBackendOptions();

// The options of a command line (without the program name):
//   --port N --data FILE --anon-key KEY --jwt-secret S --token-lifetime SECONDS
//   --confirm-email --dev --max-body-bytes N
// Throws std::invalid_argument naming a wrong or unknown option.
DevBackendOptions parseDevBackendOptions(const std::vector<std::string>& arguments);

// $XDG_STATE_HOME (else ~/.local/state) / vandrelle-devbackend, mode 0700.
std::filesystem::path devBackendStateDirectory();

}  // namespace vandrelle::devbackend
