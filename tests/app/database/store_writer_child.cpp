// Opens the store (creating or upgrading it) and then writes bursts of
// transaction rows as fast as it can, each burst one job in one transaction.
// On stdout it says "opening" before the first statement, "opened" once the
// schema step is done, and "burst N" after burst N has committed. The test
// that starts it kills it at a random moment. The arguments are the
// application identifier, so both use the same folder, and the run's name,
// which the row identifiers carry.
#include <cstdio>
#include <string>

#include "app/database/app_database.h"
#include "platform/files/application_support.h"
#include "tests/app/database/store_writer_protocol.h"

namespace {

void say(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vandrelle;
  using testkit::kStoreWriterBurstRows;
  using testkit::storeWriterRowId;
  if (argc != 3) return 2;
  const std::string run = argv[2];
  setApplicationId(argv[1]);
  AppDatabase database(openConnection());
  say("opening");
  database.run([](SqlSession& session) { session.queryOne("SELECT 1"); }).wait();
  say("opened");
  for (int burst = 0;; ++burst) {
    database
        .run([&run, burst](SqlSession& session) {
          session.transaction([&] {
            for (int row = 0; row < kStoreWriterBurstRows; ++row) {
              TransactionsTable::instance().insert(
                  session, DriftTransaction{.id = storeWriterRowId(run, burst, row), .accountId = "a1",
                                            .amount = burst + row / 100.0, .date = "2024-03-31T00:00:00.000",
                                            .category = "Others", .currency = "EUR"});
            }
          });
        })
        .wait();
    say("burst " + std::to_string(burst));
  }
}
