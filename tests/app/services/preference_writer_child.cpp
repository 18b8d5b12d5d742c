// Rewrites the preference file as fast as it can, each time with a counter and
// a large payload that matches it, and says "ready" on stdout after the first
// write. The test that starts it kills it in the middle of a write. The one
// argument is the application identifier, so both use the same folder.
#include <cstdio>
#include <string>

#include "platform/files/application_support.h"
#include "app/services/app_storage.h"

int main(int argc, char** argv) {
  using vandrelle::AppStorage;
  if (argc != 2) return 2;
  vandrelle::setApplicationId(argv[1]);
  AppStorage::init().wait();
  for (long round = 0;; ++round) {
    const char letter = static_cast<char>('a' + round % 26);
    AppStorage::setAllPreferences({{"counter", std::to_string(round)},
                                   {"payload", std::string(256 * 1024, letter)}})
        .wait();
    if (round == 0) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
}
