// One instance of the application's engine on a data folder that another
// instance uses too. Arguments: the application identifier (so every
// instance opens the same folder), then what to do:
//   maintain            the start-up maintenance: the account types, then
//                       the background run (recurring entries, links,
//                       clean-up, gap filling); "maintained" once it ended
//   write RUN COUNT     COUNT single transaction writes, "wrote ID" after
//                       each has committed, "failed ID: WHY" for one that
//                       failed
//   bulk RUN ROUNDS N   ROUNDS writes of N transactions each, one database
//                       transaction apiece: "bulk K" after each
//   export ROUNDS       ROUNDS full-state exports, each one long read
//   seed SERIES         an account "a" and SERIES monthly series on it, each
//                       due from 15 December 2023
// and "done" at the end. "Now" is 15 April 2024 at noon in every instance.
// Maintenance errors reach standard error as the application logs them.
#include <glibmm/init.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "tests/support/main_loop_pump.h"

namespace {

using namespace vandrelle;
using testkit::pumpWait;

constexpr auto kStepLimit = std::chrono::minutes(5);  // a safety net, not a speed check

void say(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

Transaction entry(const std::string& id, int day) {
  return Transaction({.id = id,
                      .accountId = "a",
                      .amount = 1,
                      .date = localDate(2024, 4, 1 + day % 14),
                      .description = "Entry " + id,
                      .category = "Others",
                      .isIncome = true,
                      .currency = "EUR"});
}

void seed(int seriesCount) {
  pumpWait(DatabaseService::insertAccount(
      Account({.id = "a", .name = "Shared", .type = "checking", .balance = 0, .currency = "EUR"})));
  for (int i = 0; i < seriesCount; ++i) {
    pumpWait(DatabaseService::insertRecurringTransaction(RecurringTransaction({.id = "s" + std::to_string(i),
                                                                                .accountId = "a",
                                                                                .amount = 2,
                                                                                .description = "Rent",
                                                                                .category = "Others",
                                                                                .isIncome = false,
                                                                                .currency = "EUR",
                                                                                .frequency = "monthly",
                                                                                .nextDate = localDate(2023, 12, 15),
                                                                                .isActive = true})));
  }
}

void maintain() {
  pumpWait(DatabaseService::normalizeAccountTypes(), kStepLimit);
  pumpWait(DatabaseService::runBackgroundMaintenance(), kStepLimit);
  say("maintained");
}

void writeSingles(const std::string& run, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string id = run + "-" + std::to_string(i);
    try {
      pumpWait(DatabaseService::insertTransaction(entry(id, i)), kStepLimit);
      say("wrote " + id);
    } catch (const std::exception& error) {
      say("failed " + id + ": " + error.what());
    }
  }
}

void writeBulks(const std::string& run, int rounds, int rows) {
  for (int round = 0; round < rounds; ++round) {
    std::vector<Transaction> batch;
    for (int row = 0; row < rows; ++row)
      batch.push_back(entry(run + "-" + std::to_string(round) + "-" + std::to_string(row), row));
    pumpWait(DatabaseService::insertTransactions(std::move(batch)), kStepLimit);
    say("bulk " + std::to_string(round));
  }
}

void exportRounds(int rounds) {
  for (int round = 0; round < rounds; ++round) pumpWait(DatabaseService::exportToJson(), kStepLimit);
}

int runMode(const std::vector<std::string>& arguments) {
  const std::string& mode = arguments.at(0);
  if (mode == "seed") {
    seed(std::stoi(arguments.at(1)));
  } else if (mode == "maintain") {
    maintain();
  } else if (mode == "write") {
    writeSingles(arguments.at(1), std::stoi(arguments.at(2)));
  } else if (mode == "bulk") {
    writeBulks(arguments.at(1), std::stoi(arguments.at(2)), std::stoi(arguments.at(3)));
  } else if (mode == "export") {
    exportRounds(std::stoi(arguments.at(1)));
  } else {
    return 2;
  }
  say("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  setApplicationId(argv[1]);
  Glib::init();
  MainLoop::install();
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 12, 0));
  try {
    pumpWait(AppStorage::init(), kStepLimit);
    return runMode(std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Instance failed: %s\n", error.what());
    return 1;
  }
}
