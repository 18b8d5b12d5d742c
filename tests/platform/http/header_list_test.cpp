// The header list the client builds for libcurl is freed on every path. The
// test executable is linked with --wrap for the two list functions, so the
// calls of the client come here: each passes through, counts the lists alive
// and can fail an append the way an allocation failure does.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/http/http_client.h"
#include "tests/support/local_http_server.h"

extern "C" {
curl_slist* __real_curl_slist_append(curl_slist* list, const char* text);
void __real_curl_slist_free_all(curl_slist* list);
}

namespace {

std::atomic<int> liveLists{0};
std::atomic<int> appendsBeforeFailure{-1};  // -1: never fail

}  // namespace

extern "C" curl_slist* __wrap_curl_slist_append(curl_slist* list, const char* text) {
  if (appendsBeforeFailure.load() == 0) return nullptr;
  if (appendsBeforeFailure.load() > 0) --appendsBeforeFailure;
  curl_slist* grown = __real_curl_slist_append(list, text);
  if (!list && grown) ++liveLists;
  return grown;
}

extern "C" void __wrap_curl_slist_free_all(curl_slist* list) {
  if (list) --liveLists;
  __real_curl_slist_free_all(list);
}

namespace vandrelle {
namespace {

using testkit::LocalHttpServer;

HttpRequest requestWithThreeHeaders(const LocalHttpServer& server) {
  HttpRequest request;
  request.url = server.baseUrl() + "/rows";
  request.headers = {{"apikey", "key-1"}, {"Accept", "application/json"}, {"Prefer", "return=minimal"}};
  return request;
}

TEST(HttpClientHeaderList, IsFreedAfterAnAnswerAndAfterATransportFailure) {
  LocalHttpServer server;
  EXPECT_EQ(404, HttpClient::send(requestWithThreeHeaders(server)).status);
  EXPECT_EQ(0, liveLists.load());

  HttpRequest refused = requestWithThreeHeaders(server);
  refused.url = "file:///etc/passwd";
  EXPECT_THROW(HttpClient::send(refused), HttpError);
  EXPECT_EQ(0, liveLists.load());
}

TEST(HttpClientHeaderList, FailedAppendFreesTheListAndSendsNothing) {
  LocalHttpServer server;
  appendsBeforeFailure = 1;
  EXPECT_THROW(HttpClient::send(requestWithThreeHeaders(server)), HttpError);
  appendsBeforeFailure = -1;
  EXPECT_EQ(0, liveLists.load());
  EXPECT_TRUE(server.requests().empty()) << "a request went out without its headers";
}

}  // namespace
}  // namespace vandrelle
