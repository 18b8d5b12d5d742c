#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/files/application_support.h"
#include "tests/app/services/ledger/holdings_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// Safety nets for a broken run, not speed checks.
constexpr auto kChildLimit = 60s;

// A stock holding whose month-ends since 2016 the cache lacks, so the
// maintenance's gap filling asks the price services for them in many
// batches. The price server keeps each request waiting while its gate is
// held; the child is a program of its own that quits the way the
// application does.
class QuittingDuringMaintenanceTest : public HoldingsTest {
 protected:
  QuittingDuringMaintenanceTest() {
    setApplicationId(kIdentifier);
    DatabaseService::resetDatabaseForTesting();
    heldPrices_.handle("/", [this](const RecordedRequest&) -> CannedResponse {
      {
        std::lock_guard lock(arrivalMutex_);
        if (!arrived_) {
          arrived_ = true;
          firstArrival_.set_value();
        }
      }
      gate_.pass();
      return {.status = 404, .body = "{}"};
    });
  }
  ~QuittingDuringMaintenanceTest() override {
    gate_.release();
    DatabaseService::resetDatabaseForTesting();
    setApplicationId("");
  }

  static constexpr const char* kIdentifier = "vandrelle-quitting-maintenance";

  ChildProcess startChild() {
    return ChildProcess(QUITTING_MAINTENANCE_CHILD, {kIdentifier},
                        {.environment = {"VANDRELLE_YAHOO_HOST=" + heldPrices_.baseUrl(),
                                         "VANDRELLE_STOOQ_HOST=" + heldPrices_.baseUrl()},
                         .standardError = childLog_});
  }
  std::string childLogText() const {
    std::ifstream in(childLog_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDirectory logFolder_;
  const std::filesystem::path childLog_ = logFolder_.path() / "child-stderr.log";
  // Declared before the server, so it outlives the server's request threads.
  RequestGate gate_;
  std::mutex arrivalMutex_;
  bool arrived_ = false;  // guarded by arrivalMutex_
  std::promise<void> firstArrival_;
  LocalHttpServer heldPrices_;
};

TEST_F(QuittingDuringMaintenanceTest, QuittingWhilePricesAreAskedEndsAndLeavesTheHoldingAsItWas) {
  storeHolding(InvestmentHolding({.id = "h", .accountId = "broker", .symbol = "ACME", .name = "Acme",
                                  .assetClass = "stocks", .units = 1, .price = 7, .currency = "EUR"}));
  await(DatabaseService::insertAccount(account("broker", "EUR", 7)));
  storeHoldingSnapshot("h", "2016-01", 10, "manual");
  // What an earlier run generated from prices seen then.
  storeHoldingSnapshot("h", "2016-02", 7, "auto");
  storeHoldingSnapshot("h", "2016-03", 7, "auto");
  const auto rowsBefore = holdingRows("h");
  DatabaseService::resetDatabaseForTesting();  // the child opens the store as at a start

  gate_.hold();
  ChildProcess child = startChild();
  ASSERT_EQ("started", child.readLine(kChildLimit));
  ASSERT_EQ(std::future_status::ready, firstArrival_.get_future().wait_for(kChildLimit))
      << "the maintenance never asked for a price";
  child.writeLine("quit");
  ASSERT_EQ("closed", child.readLine(kChildLimit));
  // The look-ups under way are still held: the program must end without
  // waiting out their time-outs.
  const auto status = child.waitForExit(kChildLimit);
  gate_.release();
  ASSERT_TRUE(status.has_value()) << "the program still runs long after it closed its store";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  EXPECT_EQ(0, WEXITSTATUS(*status));
  EXPECT_EQ(std::string::npos, childLogText().find("Timeout was reached")) << childLogText();

  // The interrupted run wrote nothing; the next start fills the holding.
  EXPECT_EQ(rowsBefore, holdingRows("h"));
  EXPECT_DOUBLE_EQ(7, storedHolding("h").price());
  Clock::setNowForTesting(localDate(2016, 6, 15));  // a short run: five month-ends
  await(DatabaseService::runBackgroundMaintenance());
  EXPECT_EQ(0, countRows("SELECT COUNT(*) AS count FROM holding_snapshots WHERE source = 'auto' AND price_per_unit = 7"));
  EXPECT_EQ(5, countRows("SELECT COUNT(*) AS count FROM holding_snapshots WHERE source = 'auto'"));
  EXPECT_DOUBLE_EQ(10, storedHolding("h").price());
}

}  // namespace
}  // namespace vandrelle::testkit
