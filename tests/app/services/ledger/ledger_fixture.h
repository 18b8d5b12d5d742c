#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/recurring_transaction.h"
#include "app/models/transaction.h"
#include "platform/async/stream.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/database_service.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/request_gate.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {

// Every ledger test gets its own store file, a fixed "now" (15 April 2024,
// 12:00) and a local exchange-rate server with fixed rates:
// 1 USD = 0.9 EUR = 0.8 GBP, 1 EUR = 1.1 USD.
class LedgerTest : public ::testing::Test {
 protected:
  LedgerTest();
  ~LedgerTest() override;

  // Shorthands for records; unnamed fields take plain values.
  static Account account(const std::string& id, const std::string& currency = "EUR", double balance = 0,
                         const std::string& name = "");
  static Transaction transaction(const std::string& id, const std::string& accountId, double amount, bool isIncome,
                                 const std::string& currency = "EUR",
                                 LocalDateTime date = localDate(2024, 4, 1));

  // The stored balance of an account (fails the test when it is missing).
  double balanceOf(const std::string& accountId);
  std::vector<std::string> transactionIds();
  // The "count" column of the one row that `sql` gives, for direct checks of the store.
  std::int64_t countRows(const std::string& sql, const std::vector<SqlValue>& params = {});

  // Returns once every stream delivery caused by work finished so far has run
  // on the main loop.
  void settleStreams();

  // While held, the rate server keeps every request waiting until released.
  void holdRates() { rateGate_.hold(); }
  void releaseRates() { rateGate_.release(); }

  template <class T>
  T await(const Task<T>& task) {
    return pumpWait(task);
  }

 private:
  // Declared before the server, so it outlives its request thread.
  RequestGate rateGate_;

 protected:
  TempDataHome home_;
  LocalHttpServer rates_;
  ScopedEnvironmentVariable ratesHost_{"VANDRELLE_FRANKFURTER_HOST", rates_.baseUrl()};
};

std::string describe(std::exception_ptr error);

// Collects what a stream delivers while it is listened to.
template <class T>
class StreamRecorder {
 public:
  explicit StreamRecorder(const Stream<T>& stream)
      : subscription_(stream.listen([this](const T& value) { values_.push_back(value); },
                                    [this](std::exception_ptr error) { errors_.push_back(error); })) {}

  // Waits until at least `count` values have arrived.
  bool waitFor(std::size_t count) {
    pumpUntil([&] { return values_.size() >= count || !errors_.empty(); });
    for (const auto& error : errors_) ADD_FAILURE() << "stream failed: " << describe(error);
    return values_.size() >= count;
  }
  const std::vector<T>& values() const { return values_; }
  const T& last() const { return values_.back(); }
  const std::vector<std::exception_ptr>& errors() const { return errors_; }

 private:
  std::vector<T> values_;
  std::vector<std::exception_ptr> errors_;
  Subscription subscription_;
};

std::vector<std::string> idsOf(const std::vector<Transaction>& transactions);
// The message of the error a task failed with ("" when it succeeded).
std::string errorOf(const Task<void>& task);

}  // namespace vandrelle::testkit
