// Issues ledger writes without waiting for any of them and returns from main
// at once, as an application that quits with work still queued. Arguments:
// the application identifier (so the test opens the same folder) and the
// number of transactions; every tenth is in US dollars and waits for a rate
// from the server that VANDRELLE_FRANKFURTER_HOST names.
#include <glibmm/init.h>

#include <string>

#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "app/services/ledger/database_service.h"

int main(int argc, char** argv) {
  using namespace vandrelle;
  if (argc != 3) return 2;
  setApplicationId(argv[1]);
  const int count = std::stoi(argv[2]);
  Glib::init();
  MainLoop::install();

  DatabaseService::insertAccount(Account({.id = "a", .name = "A", .type = "checking", .currency = "EUR"}));
  for (int i = 0; i < count; ++i) {
    DatabaseService::insertTransaction(Transaction({.id = "t" + std::to_string(i),
                                                    .accountId = "a",
                                                    .amount = 1,
                                                    .date = localDate(2024, 4, 1),
                                                    .isIncome = true,
                                                    .currency = i % 10 == 0 ? "USD" : "EUR"}));
  }
  DatabaseService::updateAccount(Account({.id = "a", .name = "Renamed", .type = "checking", .currency = "EUR"}));
  return 0;
}
