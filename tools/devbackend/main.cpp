#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/devbackend/dev_backend_options.h"
#include "tools/devbackend/dev_backend_server.h"

namespace {

vandrelle::devbackend::DevBackendServer* running = nullptr;  // not owned

void stopOnSignal(int) {
  if (running) running->stop();
}

}  // namespace

// Prints the port it listens on as the first line, then serves until
// SIGINT or SIGTERM.
int main(int argc, char** argv) {
  try {
    const auto options = vandrelle::devbackend::parseDevBackendOptions(std::vector<std::string>(argv + 1, argv + argc));
    vandrelle::devbackend::DevBackendServer server(options);
    running = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::cout << server.port() << std::endl;
    server.serve();
    running = nullptr;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "vandrelle-devbackend: " << error.what() << std::endl;
    return 1;
  }
}
