// One device of a sync test: the real engine (store, preferences,
// authentication and sync services, no GTK) in a process of its own, so
// that a test can run several against one local backend server, each with
// its own data folder (the XDG_DATA_HOME it is started with).
//
//   sync_device_driver <backend url> <anon key>
//
// It starts as the application does (preferences loaded, backend client set
// up and signed in anonymously, store opened), then reads one command per
// line of standard input and answers each with one JSON line on standard
// output: {"ok":true, ...} or {"ok":false,"error":"<text>"}. Log lines go to
// standard error, as the application's do.
//
//   signup <email> <password>            registers; answers "user"
//   signin <email> <password>            answers "user"
//   signout                              ends this device's session
//   deleteaccount                        deletes the account and its data
//   enrol <name>                         enrols a TOTP factor; answers "factor", "secret"
//   verify <factor id> <code>            verifies it: the session is then at aal2
//   account <id> <name>                  adds a checking account in EUR
//   add <id> <account id> <amount>       adds an expense in EUR
//   change <id> <amount>                 changes a transaction's amount
//   delete <id>                          deletes a transaction
//   balance <account id>                 answers the stored "balance"
//   set <preference key> <value>
//   sync                                 one sync run; answers "status"
//   export <file>                        writes the full-state document
//   restore <file>                       restores a backup, as the data action
//   quit
#include <glibmm/init.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/cloud/account_deletion.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/data_exchange/store_safety_copy.h"
#include "app/services/ledger/database_service.h"
#include "platform/async/main_loop.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/atomic_file.h"
#include "tests/support/main_loop_pump.h"

namespace {

using namespace vandrelle;
using Json = nlohmann::json;
using Words = std::vector<std::string>;

// A sync of a large store on a loaded machine takes a while.
constexpr auto kCommandDeadline = std::chrono::minutes(5);

template <class T>
T finish(const Task<T>& task) {
  return testkit::pumpWait(task, kCommandDeadline);
}

const std::string& word(const Words& words, std::size_t index) {
  if (index >= words.size()) throw std::invalid_argument("Missing argument " + std::to_string(index));
  return words[index];
}

double amountOf(const std::string& text) {
  std::size_t used = 0;
  const double amount = std::stod(text, &used);
  if (used != text.size()) throw std::invalid_argument("Not an amount: " + text);
  return amount;
}

double storedBalance(const std::string& id) {
  for (const auto& account : finish(DatabaseService::getAccounts()))
    if (account.id() == id) return account.balance();
  throw std::invalid_argument("No account " + id);
}

Transaction storedTransaction(const std::string& id) {
  for (auto& transaction : finish(DatabaseService::getTransactions()))
    if (transaction.id() == id) return transaction;
  throw std::invalid_argument("No transaction " + id);
}

// The answer of a command that only writes, once its write has ended.
Json done(const Task<void>& write) {
  finish(write);
  return Json::object();
}

template <class Session>
Json signedInAs(const Task<Session>& signIn) {
  finish(signIn);
  return {{"user", AuthService::currentUser().value().id}};
}

Json statusAnswer() {
  const auto& status = SyncService::status();
  return {{"status",
           {{"isSyncing", status.isSyncing},
            {"lastSyncAt", status.lastSyncAt ? Json(toIsoString(*status.lastSyncAt)) : Json()},
            {"localAccounts", status.localAccounts},
            {"localTransactions", status.localTransactions},
            {"remoteAccounts", status.remoteAccounts},
            {"remoteTransactions", status.remoteTransactions},
            {"lastError", status.lastError ? Json(*status.lastError) : Json()},
            {"mergedChanges", status.mergedChanges},
            {"keptCopy", status.keptCopy}}}};
}

Transaction expense(const std::string& id, const std::string& accountId, double amount) {
  return Transaction({.id = id,
                      .accountId = accountId,
                      .amount = amount,
                      .date = Clock::now(),
                      .description = "Entry " + id,
                      .category = "Others",
                      .currency = "EUR"});
}

using Command = std::function<Json(const Words&)>;

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table{
      {"signup", [](const Words& w) { return signedInAs(AuthService::signUp(word(w, 1), word(w, 2))); }},
      {"signin", [](const Words& w) { return signedInAs(AuthService::signIn(word(w, 1), word(w, 2))); }},
      {"signout", [](const Words&) { return done(AuthService::signOut()); }},
      {"deleteaccount", [](const Words&) { return done(AccountDeletion::run([] {})); }},
      {"enrol",
       [](const Words& w) {
         const auto enrolled = finish(AuthService::enrollTotp(word(w, 1)));
         return Json{{"factor", enrolled.id}, {"secret", enrolled.secret}};
       }},
      {"verify",
       [](const Words& w) {
         finish(AuthService::verifyTotp(word(w, 2), word(w, 1)));
         return Json::object();
       }},
      {"account",
       [](const Words& w) {
         return done(DatabaseService::insertAccount(
             Account({.id = word(w, 1), .name = word(w, 2), .type = "checking", .currency = "EUR"})));
       }},
      {"add",
       [](const Words& w) {
         return done(DatabaseService::insertTransaction(expense(word(w, 1), word(w, 2), amountOf(word(w, 3)))));
       }},
      {"change",
       [](const Words& w) {
         const auto changed = storedTransaction(word(w, 1)).copyWith({.amount = amountOf(word(w, 2))});
         return done(DatabaseService::updateTransaction(changed));
       }},
      {"delete",
       [](const Words& w) {
         const auto transaction = storedTransaction(word(w, 1));
         return done(DatabaseService::deleteTransaction(transaction.id(), transaction.accountId()));
       }},
      {"balance", [](const Words& w) { return Json{{"balance", storedBalance(word(w, 1))}}; }},
      {"set", [](const Words& w) { return done(AppStorage::setString(word(w, 1), word(w, 2))); }},
      {"unset", [](const Words& w) { return done(AppStorage::remove(word(w, 1))); }},
      {"sync",
       [](const Words&) {
         finish(SyncService::performSync());
         return statusAnswer();
       }},
      {"export",
       [](const Words& w) {
         writeFileAtomically(word(w, 1), finish(DatabaseService::exportToJson()));
         return Json::object();
       }},
      {"restore",
       [](const Words& w) {
         finish(restoreBackupDocument(readWholeFile(word(w, 1))));
         return Json::object();
       }},
  };
  return table;
}

Json answer(const std::string& line) {
  std::istringstream in(line);
  Words words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) throw std::invalid_argument("An empty command");
  const auto command = commands().find(words.front());
  if (command == commands().end()) throw std::invalid_argument("Unknown command " + words.front());
  auto result = command->second(words);
  result["ok"] = true;
  return result;
}

void startEngine(const std::string& url, const std::string& anonKey) {
  finish(AppStorage::init());
  initializeBackendClient(url, anonKey);
  finish(AuthService::ensureInitialized());
  finish(DatabaseService::database().run([](SqlSession& session) { session.queryOne("SELECT 1"); }));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sync_device_driver <backend url> <anon key>\n";
    return 2;
  }
  Glib::init();
  std::setlocale(LC_NUMERIC, "C");
  MainLoop::install();
  try {
    startEngine(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cout << Json{{"ok", false}, {"error", error.what()}}.dump() << std::endl;
    return 1;
  }
  std::cout << Json{{"ok", true}, {"ready", true}}.dump() << std::endl;
  for (std::string line; std::getline(std::cin, line) && line != "quit";) {
    Json reply;
    try {
      reply = answer(line);
    } catch (const std::exception& error) {
      reply = {{"ok", false}, {"error", error.what()}};
    }
    std::cout << reply.dump() << std::endl;
  }
  DatabaseService::close();
  MainLoop::uninstall();
  return 0;
}
