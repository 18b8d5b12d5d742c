// The application's quitting while its start-up maintenance waits on price
// look-ups: it starts the background maintenance, writes "started", waits
// for a line on its standard input, then closes the store as the
// application's "shutdown" does, writes "closed" and returns from main.
// Argument: the application identifier (so the test opens the same folder).
// The price services are the ones VANDRELLE_YAHOO_HOST and
// VANDRELLE_STOOQ_HOST name.
#include <glibmm/init.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/files/application_support.h"
#include "tests/support/main_loop_pump.h"

namespace {

void say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

bool inputArrived() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  return ::poll(&input, 1, 0) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vandrelle;
  if (argc != 2) return 2;
  setApplicationId(argv[1]);
  Glib::init();
  MainLoop::install();

  const auto maintenance = DatabaseService::runBackgroundMaintenance();
  say("started");
  // The maintenance's steps follow each other on the main loop.
  if (!testkit::pumpUntil(inputArrived, std::chrono::minutes(2))) return 3;
  DatabaseService::close();
  say("closed");
  return 0;
}
