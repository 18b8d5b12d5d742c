#include <glibmm/init.h>
#include <gtest/gtest.h>

#include <clocale>
#include <deque>

#include "platform/async/main_loop.h"
#include "tests/support/scoped_environment_variable.h"

namespace {

// The settings that name services outside the process. A suite points the
// ones it uses at its own local server; the others find nothing listening on
// 127.0.0.1's discard port, so no test reaches beyond this machine.
constexpr const char* kOutsideServiceHosts[] = {"VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST",
                                                "VANDRELLE_COINGECKO_HOST", "VANDRELLE_FRANKFURTER_HOST",
                                                "VANDRELLE_UPDATE_HOST"};
constexpr const char* kNothingListens = "http://127.0.0.1:9";

}  // namespace

// Every suite runs on a real GLib main loop owned by the test thread.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::deque<vandrelle::testkit::ScopedEnvironmentVariable> localServices;
  for (const char* host : kOutsideServiceHosts) localServices.emplace_back(host, kNothingListens);
  Glib::init();
  std::setlocale(LC_NUMERIC, "C");
  vandrelle::MainLoop::install();
  const int result = RUN_ALL_TESTS();
  vandrelle::MainLoop::uninstall();
  return result;
}
