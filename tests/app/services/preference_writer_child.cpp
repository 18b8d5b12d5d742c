// A separate program that writes preferences, started by the preference
// tests. The first argument is the application identifier, so both use the
// same folder.
//   <identifier>: rewrites the file as fast as it can, each time with a
//     counter and a large payload that matches it, and says "ready" on stdout
//     after the first write; the test kills it in the middle of a write.
//   <identifier> burst <prefix> <count>: sets <prefix>0 ... <prefix><count-1>,
//     each to its number, one write after another, and exits.
#include <cstdio>
#include <string>

#include "platform/files/application_support.h"
#include "app/services/app_storage.h"

namespace {

using vandrelle::AppStorage;

[[noreturn]] void rewriteUntilKilled() {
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

void writeBurst(const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) AppStorage::setString(prefix + std::to_string(i), std::to_string(i)).wait();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 5 && std::string(argv[2]) == "burst")) return 2;
  vandrelle::setApplicationId(argv[1]);
  AppStorage::init().wait();
  if (argc == 2) rewriteUntilKilled();
  writeBurst(argv[3], std::stoi(argv[4]));
  return 0;
}
