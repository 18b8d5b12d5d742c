#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::CannedResponse;
using testkit::LocalHttpServer;
using testkit::pumpUntil;

struct MethodCase {
  const char* method;
  const char* body;
};

const MethodCase kMethodCases[] = {
    {"GET", ""}, {"POST", "{\"a\":1}"}, {"PUT", "{\"b\":2}"}, {"PATCH", "{\"c\":3}"}, {"DELETE", ""},
};

TEST(HttpClient, SendsEachMethodWithHeadersAndBody) {
  LocalHttpServer server;
  server.handle("/rows", [](const testkit::RecordedRequest& request) {
    CannedResponse answer;
    answer.status = 201;
    answer.body = request.method + ":" + request.body;
    answer.headers["X-Answer"] = "yes";
    return answer;
  });
  for (const auto& c : kMethodCases) {
    HttpRequest request;
    request.method = c.method;
    request.url = server.baseUrl() + "/rows?id=eq.7";
    request.headers = {{"apikey", "key-1"}, {"Content-Type", "application/json"}};
    request.body = c.body;
    const auto response = HttpClient::send(request);
    EXPECT_EQ(201, response.status) << c.method;
    EXPECT_EQ(std::string(c.method) + ":" + c.body, response.body) << c.method;
    EXPECT_EQ("yes", response.headers.at("x-answer")) << c.method;

    const auto seen = server.requests().back();
    EXPECT_EQ(c.method, seen.method);
    EXPECT_EQ("/rows", seen.path) << c.method;
    EXPECT_EQ("id=eq.7", seen.query) << c.method;
    EXPECT_EQ("key-1", seen.headers.at("apikey")) << c.method;
    EXPECT_EQ(c.body, seen.body) << c.method;
  }
}

TEST(HttpClient, ErrorStatusIsAnAnswerNotAnError) {
  LocalHttpServer server;
  const auto response = HttpClient::get(server.baseUrl() + "/nothing-here");
  EXPECT_EQ(404, response.status);
}

TEST(HttpClient, RequestToAServerThatNeverAnswersFailsAfterItsTimeOut) {
  LocalHttpServer server;
  server.answer("GET", "/quote", CannedResponse{.neverAnswer = true});
  HttpRequest request;
  request.url = server.baseUrl() + "/quote";
  request.totalTimeout = 300ms;
  try {
    HttpClient::send(request);
    FAIL() << "no error";
  } catch (const HttpError& error) {
    EXPECT_EQ("GET " + request.url + " failed: Timeout was reached", std::string(error.what()));
  }
}

TEST(HttpClient, TransportFailureOfAnAsyncRequestReachesThenAndWait) {
  LocalHttpServer server;
  server.answer("POST", "/functions/v1/delete-account", CannedResponse{.neverAnswer = true});
  HttpRequest request;
  request.method = "POST";
  request.url = server.baseUrl() + "/functions/v1/delete-account";
  request.totalTimeout = 200ms;
  auto task = HttpClient::sendAsync(request);
  bool reachedThen = false;
  task.then([](HttpResponse) { ADD_FAILURE() << "value delivered"; },
            [&](std::exception_ptr error) {
              try {
                std::rethrow_exception(error);
              } catch (const HttpError&) {
                reachedThen = true;
              }
            });
  ASSERT_TRUE(pumpUntil([&] { return reachedThen; }));
  EXPECT_THROW(task.wait(), HttpError);
}

TEST(HttpClient, NoServerListeningIsAnError) {
  std::string url;
  {
    LocalHttpServer closed;
    url = closed.baseUrl() + "/";
  }
  EXPECT_THROW(HttpClient::get(url), HttpError);
}

TEST(HttpClient, OnlyHttpAndHttpsAreFollowed) {
  EXPECT_THROW(HttpClient::get("file:///etc/passwd"), HttpError);
}

struct EncodingCase {
  const char* text;
  const char* encoded;
};

const EncodingCase kEncodingCases[] = {
    {"", ""},
    {"AZaz09-._~", "AZaz09-._~"},
    {"a b", "a%20b"},
    {"a/b?c=d&e#f", "a%2Fb%3Fc%3Dd%26e%23f"},
    {"BTC+EUR%", "BTC%2BEUR%25"},
    {"caf\xC3\xA9", "caf%C3%A9"},
    {"!*'();:@$,[]", "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D"},
};

TEST(PercentEncode, EncodesEveryByteOutsideTheUnreservedSet) {
  for (const auto& c : kEncodingCases) EXPECT_EQ(c.encoded, percentEncode(c.text)) << c.text;
}

TEST(PercentEncode, EncodesEmbeddedNulAndEveryControlByte) {
  EXPECT_EQ("a%00b%0A%7F%FF", percentEncode(std::string_view("a\0b\n\x7F\xFF", 6)));
}

}  // namespace
}  // namespace vandrelle
