#include "platform/http/request_hold.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http/http_client.h"
#include "tests/support/local_http_server.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;

// A request made while held reaches the server only once released, and is
// then answered as any other.
TEST(RequestHold, AHeldRequestReachesTheServerOnlyOnceReleased) {
  testkit::LocalHttpServer server;
  testkit::CannedResponse answer;
  answer.body = "held";
  server.answer("GET", "/held", answer);
  RequestHold::hold();
  Task<HttpResponse> sent = HttpClient::sendAsync({.url = server.baseUrl() + "/held"});
  // Long enough for a request on 127.0.0.1 to arrive several times over.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(sent.isReady());
  RequestHold::release();
  EXPECT_EQ("held", sent.wait().body);
  EXPECT_EQ(1u, server.requests().size());
  EXPECT_FALSE(RequestHold::isHeld());
}

}  // namespace
}  // namespace vandrelle
