// The header list the client builds for libcurl is freed on every path. The
// two list functions of the loaded library are swapped for these while a
// test runs: each passes through, counts the lists alive and can fail an
// append the way an allocation failure does.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "platform/http/curl_library.h"
#include "platform/http/http_client.h"
#include "tests/support/local_http_server.h"

namespace {

std::atomic<int> liveLists{0};
std::atomic<int> appendsBeforeFailure{-1};  // -1: never fail
decltype(&curl_slist_append) realAppend = nullptr;
decltype(&curl_slist_free_all) realFreeAll = nullptr;

curl_slist* countedAppend(curl_slist* list, const char* text) {
  if (appendsBeforeFailure.load() == 0) return nullptr;
  if (appendsBeforeFailure.load() > 0) --appendsBeforeFailure;
  curl_slist* grown = realAppend(list, text);
  if (!list && grown) ++liveLists;
  return grown;
}

void countedFreeAll(curl_slist* list) {
  if (list) --liveLists;
  realFreeAll(list);
}

}  // namespace

namespace vandrelle {
namespace {

using testkit::LocalHttpServer;

class HttpClientHeaderList : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& library = curlLibrary();
    realAppend = std::exchange(library.slistAppend, &countedAppend);
    realFreeAll = std::exchange(library.slistFreeAll, &countedFreeAll);
  }
  void TearDown() override {
    curlLibrary().slistAppend = realAppend;
    curlLibrary().slistFreeAll = realFreeAll;
  }
};

HttpRequest requestWithThreeHeaders(const LocalHttpServer& server) {
  HttpRequest request;
  request.url = server.baseUrl() + "/rows";
  request.headers = {{"apikey", "key-1"}, {"Accept", "application/json"}, {"Prefer", "return=minimal"}};
  return request;
}

TEST_F(HttpClientHeaderList, IsFreedAfterAnAnswerAndAfterATransportFailure) {
  LocalHttpServer server;
  EXPECT_EQ(404, HttpClient::send(requestWithThreeHeaders(server)).status);
  EXPECT_EQ(0, liveLists.load());

  HttpRequest refused = requestWithThreeHeaders(server);
  refused.url = "file:///etc/passwd";
  EXPECT_THROW(HttpClient::send(refused), HttpError);
  EXPECT_EQ(0, liveLists.load());
}

TEST_F(HttpClientHeaderList, FailedAppendFreesTheListAndSendsNothing) {
  LocalHttpServer server;
  appendsBeforeFailure = 1;
  EXPECT_THROW(HttpClient::send(requestWithThreeHeaders(server)), HttpError);
  appendsBeforeFailure = -1;
  EXPECT_EQ(0, liveLists.load());
  EXPECT_TRUE(server.requests().empty()) << "a request went out without its headers";
}

}  // namespace
}  // namespace vandrelle
