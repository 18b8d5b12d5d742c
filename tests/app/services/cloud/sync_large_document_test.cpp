#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/services/cloud/sync_device.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using testkit::SyncDevice;

// A server that reads less than the document of kTransactions rows, but
// every 500-row chunk of the per-table copy.
constexpr std::size_t kServerBodyLimit = 300 * 1024;
constexpr int kTransactions = 1200;

std::vector<std::string> transactionIdsOf(const json& document) {
  std::vector<std::string> ids;
  for (const auto& row : document["transactions"]) ids.push_back(row["id"]);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Requests that carried or fetched a whole document: upserts of the sync
// row with a payload of a document's size (the table copy's change journal
// is a few kilobytes), and reads of its payload alone.
int documentRequests(const testkit::TestDevBackend& server) {
  constexpr std::uint64_t kDocumentBytes = 64 * 1024;
  int count = 0;
  for (const auto& entry : server.call("GET", "/_dev/requests")) {
    if (entry["path"] != "/rest/v1/user_sync_state") continue;
    const std::string query = entry["query"];
    if ((entry["method"] == "POST" && entry["bytes"].get<std::uint64_t>() > kDocumentBytes) ||
        query.starts_with("select=payload&"))
      ++count;
  }
  return count;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A device that holds more than one request may carry.
void fillBeyondOneRequest(SyncDevice& device) {
  device.command("signup owner@example.com secret-words");
  device.command("account acc-1 Checking");
  for (int i = 0; i < kTransactions; ++i) device.command("add t" + std::to_string(i) + " acc-1 1");
}

// A ledger larger than one request may carry: the first run learns it from
// the server's refusal and copies table by table; every later run, on this
// device and on the other, goes table by table at once, and no document is
// built or sent again. Both stores end holding every row of both.
TEST(SyncTooLargeForOneRequest, BothDevicesGoTableByTableAndNoDocumentIsSentAgain) {
  testkit::TestDevBackend server(3600, false, kServerBodyLimit);
  SyncDevice a(server);
  SyncDevice b(server);
  fillBeyondOneRequest(a);
  ASSERT_GT(a.document().dump().size(), kServerBodyLimit) << "the fixture must not fit one request";

  a.sync();
  EXPECT_EQ(1u, occurrences(a.log(), "larger than one request")) << a.log();
  server.call("DELETE", "/_dev/requests");

  a.command("add late acc-1 2");
  a.sync();
  EXPECT_EQ(1u, occurrences(a.log(), "larger than one request")) << a.log();
  EXPECT_EQ(1u, occurrences(a.log(), "kept table by table")) << "the second run went table by table at once";
  b.command("signin owner@example.com secret-words");
  b.command("account acc-b Savings");
  b.command("add from-b acc-b 5");
  b.sync();
  EXPECT_EQ(1u, occurrences(b.log(), "kept table by table")) << b.log();
  a.sync();
  EXPECT_EQ(0, documentRequests(server)) << "a document was built and sent again";

  auto expected = transactionIdsOf(a.document());
  ASSERT_EQ(static_cast<std::size_t>(kTransactions + 2), expected.size());
  EXPECT_EQ(expected, transactionIdsOf(b.document()));
  for (auto* device : {&a, &b}) {
    EXPECT_DOUBLE_EQ(-(kTransactions + 2.0), device->command("balance acc-1")["balance"].get<double>());
    EXPECT_DOUBLE_EQ(-5.0, device->command("balance acc-b")["balance"].get<double>());
  }
}

// Once the copy goes table by table the exchange has not failed, so a
// failure of the table copy is what the status reports.
TEST(SyncTooLargeForOneRequest, AFailedTableCopyIsWhatTheStatusReports) {
  testkit::TestDevBackend server(3600, false, kServerBodyLimit);
  SyncDevice a(server);
  fillBeyondOneRequest(a);
  a.sync();
  a.command("add late acc-1 2");
  server.call("POST", "/_dev/fail", {{"method", "POST"}, {"path", "/rest/v1/transactions"}, {"status", 503}});

  const auto answer = a.command("sync");

  EXPECT_EQ("The cloud service is having trouble. Please try again later.", answer["status"]["lastError"]);
  EXPECT_NE(std::string::npos, a.log().find("SyncService Error: ")) << "the detail goes to the log";
}

}  // namespace
}  // namespace vandrelle
