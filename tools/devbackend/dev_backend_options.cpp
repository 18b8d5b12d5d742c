/*
 * Builds the server's options from the command line over the build's defaults, checking each
 * number option's text and range. It also supplies the private state directory that holds the
 * default data file.
 */
#include "tools/devbackend/dev_backend_options.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace vandrelle::devbackend {
namespace {

int numberOption(const std::string& name, const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must parse: "80x" leaves end short of the text's end, a value past int's range
  // is an error, and "-1" for --port parses but is below the lowest.
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    throw std::invalid_argument(name + " needs a whole number from " + std::to_string(lowest) + " to " +
                                std::to_string(highest) + ", not \"" + text + "\"");
  return value;
}

std::filesystem::path stateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An empty XDG_STATE_HOME counts as unset.
  if (state && *state) return state;
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("Neither XDG_STATE_HOME nor HOME is set");
  return std::filesystem::path(home) / ".local" / "state";
}

}  // namespace

std::filesystem::path devBackendStateDirectory() {
  const auto folder = stateHome() / "vandrelle-devbackend";
  std::filesystem::create_directories(folder);
  // Set on every call, so an existing directory with wider permissions is made private too.
  if (::chmod(folder.c_str(), 0700) != 0) throw std::runtime_error("Cannot make " + folder.string() + " private");
  return folder;
}

DevBackendOptions defaultDevBackendOptions() {
  return DevBackendOptions{.port = VANDRELLE_DEVBACKEND_PORT,
                           .dataFile = {},
                           .anonKey = VANDRELLE_DEVBACKEND_ANON_KEY,
                           .jwtSecret = VANDRELLE_DEVBACKEND_JWT_SECRET};
}

DevBackendOptions parseDevBackendOptions(const std::vector<std::string>& arguments) {
  auto options = defaultDevBackendOptions();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& name = arguments[i];
    // Consumes the next argument by advancing i, so a value is never read as an option; a flag at
    // the end with no value throws.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(name + " needs a value");
      return arguments[++i];
    };
    if (name == "--port") options.port = numberOption(name, value(), 0, 65535);
    else if (name == "--data") options.dataFile = value();
    else if (name == "--anon-key") options.anonKey = value();
    else if (name == "--jwt-secret") options.jwtSecret = value();
    else if (name == "--token-lifetime") options.tokenLifetimeSeconds = numberOption(name, value(), 1, 86400 * 365);
    else if (name == "--confirm-email") options.confirmEmail = true;
    else if (name == "--dev") options.devHooks = true;
    else if (name == "--max-body-bytes") options.maxBodyBytes = static_cast<std::size_t>(numberOption(name, value(), 1024, 1 << 30));
    else throw std::invalid_argument("Unknown option " + name);
  }
  // Checked after all arguments, so an empty --anon-key or --jwt-secret given on the command line
  // is refused as well.
  if (options.anonKey.empty() || options.jwtSecret.empty())
    throw std::invalid_argument("--anon-key and --jwt-secret must not be empty");
  // The state directory is created only when no --data was given.
  if (options.dataFile.empty()) options.dataFile = devBackendStateDirectory() / "devbackend.db";
  return options;
}

}  // namespace vandrelle::devbackend
