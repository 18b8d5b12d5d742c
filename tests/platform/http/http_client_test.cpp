/*
 * Runs HttpClient against a LocalHttpServer started on this machine for each test. The server
 * answers through a handler or a canned response per method and path, and records every request
 * that reaches it. The tests cover methods, headers and bodies in both directions, and error
 * statuses returned as plain answers. They also cover time-outs, a cap on answer size that also
 * counts decompressed gzip, the redirect rule and percentEncode. Failures arrive as HttpError,
 * whose text is the method, the URL, "failed:" and a reason.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <stdexcept>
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
    // Echoing the method and body back lets the client side check that both arrived unchanged.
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
    // The server set X-Answer, yet the client's answer is read under x-answer.
    EXPECT_EQ("yes", response.headers.at("x-answer")) << c.method;

    // Each pass adds one request, so back() is the one just sent; its query string is recorded
    // apart from the path.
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
  // "Timeout was reached" is libcurl's text for an expired time-out, passed through after the
  // method and URL.
  request.totalTimeout = 300ms;
  try {
    HttpClient::send(request);
    FAIL() << "no error";
  } catch (const HttpError& error) {
    EXPECT_EQ("GET " + request.url + " failed: Timeout was reached", std::string(error.what()));
  }
}

TEST(HttpClient, AStalledTransferEndsAtItsLowSpeedLimitLongBeforeItsTotalTimeOut) {
  LocalHttpServer server;
  server.answer("GET", "/document", CannedResponse{.neverAnswer = true});
  HttpRequest request;
  request.url = server.baseUrl() + "/document";
  request.totalTimeout = std::chrono::minutes(10);
  request.lowSpeedBytesPerSecond = 1024;
  // The transfer ends once it stays under 1024 bytes a second for one second, and a server that
  // sends nothing is under that from the start.
  request.lowSpeedTime = std::chrono::seconds(1);
  // Without the limit this would wait for the ten minutes.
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
  // The first callback takes a value and the second an exception_ptr; only an HttpError sets the
  // flag.
  task.then([](HttpResponse) { ADD_FAILURE() << "value delivered"; },
            [&](std::exception_ptr error) {
              try {
                std::rethrow_exception(error);
              } catch (const HttpError&) {
                reachedThen = true;
              }
            });
  // The callbacks run from the main loop, so the loop is pumped until the flag is set. wait() then
  // raises the same failure again.
  ASSERT_TRUE(pumpUntil([&] { return reachedThen; }));
  EXPECT_THROW(task.wait(), HttpError);
}

TEST(HttpClient, NoServerListeningIsAnError) {
  std::string url;
  {
    // The server closes when this scope ends, so the URL then names a port nobody listens on.
    LocalHttpServer closed;
    url = closed.baseUrl() + "/";
  }
  EXPECT_THROW(HttpClient::get(url), HttpError);
}

TEST(HttpClient, OnlyHttpAndHttpsAreFollowed) {
  EXPECT_THROW(HttpClient::get("file:///etc/passwd"), HttpError);
}

// `size` zero bytes in gzip form: a few kilobytes per megabyte.
std::string gzipOfZeros(std::size_t size) {
  z_stream stream{};
  // A window of 15 plus 16 asks zlib for a gzip header and trailer instead of its own wrapper,
  // which Content-Encoding: gzip needs.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start");
  }
  // One mebibyte of zeros is fed again for every chunk, so no buffer of the full size is needed.
  // For 64 << 20 the loop runs 64 times; for 1000 it runs once with a single 1000-byte chunk.
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (std::size_t left = size; left > 0 || stream.avail_in > 0;) {
    const std::size_t chunk = std::min(left, zeros.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(chunk);
    left -= chunk;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&stream);
  return out;
}

CannedResponse binaryAnswer(std::string body) {
  // Not a type the server would compress on its own.
  return CannedResponse{.body = std::move(body), .contentType = "application/octet-stream"};
}

void expectTooLarge(const HttpRequest& request, std::size_t cap) {
  try {
    HttpClient::send(request);
    ADD_FAILURE() << request.url << " gave an answer";
  } catch (const HttpError& error) {
    EXPECT_EQ("GET " + request.url + " failed: the answer is larger than " + std::to_string(cap) + " bytes",
              std::string(error.what()));
  }
}

TEST(HttpClient, AnswerLargerThanTheCapIsAnError) {
  constexpr std::size_t kCap = 1 << 20;
  LocalHttpServer server;
  server.answer("GET", "/fits", binaryAnswer(std::string(kCap, 'x')));
  server.answer("GET", "/plain", binaryAnswer(std::string(kCap + 1, 'x')));
  HttpRequest request;
  request.maxResponseBytes = kCap;
  request.url = server.baseUrl() + "/fits";
  // A body of exactly the cap, 1048576 bytes, is still accepted while one byte more is refused, so
  // the cap is an inclusive limit.
  EXPECT_EQ(kCap, HttpClient::send(request).body.size());
  request.url = server.baseUrl() + "/plain";
  expectTooLarge(request, kCap);
}

// A small gzip answer that would grow to far more than the cap: the cap
// counts what decompression gives, so the transfer ends at the cap.
TEST(HttpClient, DecompressedAnswerCountsAgainstTheCap) {
  constexpr std::size_t kCap = 1 << 20;
  LocalHttpServer server;
  CannedResponse bomb = binaryAnswer(gzipOfZeros(64u << 20));
  // The compressed body must itself be under the cap, so only the decompressed size can end the
  // transfer.
  ASSERT_LT(bomb.body.size(), kCap);
  bomb.headers["Content-Encoding"] = "gzip";
  server.answer("GET", "/bomb", bomb);
  CannedResponse small = binaryAnswer(gzipOfZeros(1000));
  small.headers["Content-Encoding"] = "gzip";
  server.answer("GET", "/small", small);

  HttpRequest request;
  request.maxResponseBytes = kCap;
  request.url = server.baseUrl() + "/small";
  // The small answer comes back as 1000 zero bytes, so the client decodes the gzip body rather
  // than returning it raw.
  EXPECT_EQ(std::string(1000, '\0'), HttpClient::send(request).body);
  request.url = server.baseUrl() + "/bomb";
  expectTooLarge(request, kCap);
}

TEST(HttpClient, RedirectOnTheSameHostIsFollowed) {
  LocalHttpServer server;
  server.answer("GET", "/old", CannedResponse{.status = 301, .headers = {{"Location", "/new?x=1"}}});
  server.answer("GET", "/new", CannedResponse{.body = "moved here"});
  const auto response = HttpClient::get(server.baseUrl() + "/old", {{"apikey", "key-1"}});
  EXPECT_EQ(200, response.status);
  EXPECT_EQ("moved here", response.body);
  // The last recorded request is the one to /new, so the API key went along on the followed
  // redirect.
  EXPECT_EQ("key-1", server.requests().back().headers.at("apikey"));
}

TEST(HttpClient, ARequestWithoutRedirectsGetsTheRedirectAsItsAnswer) {
  LocalHttpServer other;
  LocalHttpServer server;
  const std::string target = other.baseUrl() + "/landing";
  server.answer("GET", "/moved", CannedResponse{.status = 302, .headers = {{"Location", target}}});
  const auto response = HttpClient::send(HttpRequest{.url = server.baseUrl() + "/moved", .followRedirects = false});
  EXPECT_EQ(302, response.status);
  EXPECT_EQ(target, response.headers.at("location"));
  // With followRedirects off, the 302 and its Location come back as they are.
  EXPECT_TRUE(other.requests().empty());
}

// Custom headers such as an API key would go along to the other host.
TEST(HttpClient, RedirectToAnotherHostIsRefusedBeforeAnythingIsSentThere) {
  LocalHttpServer other;
  other.answer("GET", "/landing", CannedResponse{.body = "caught"});
  LocalHttpServer server;
  const std::string target = other.baseUrl() + "/landing";
  for (int status : {301, 302, 303, 307, 308}) {
    server.answer("GET", "/moved", CannedResponse{.status = status, .headers = {{"Location", target}}});
    const std::string url = server.baseUrl() + "/moved";
    try {
      HttpClient::get(url, {{"apikey", "secret-key"}});
      ADD_FAILURE() << status << " was followed";
    } catch (const HttpError& error) {
      EXPECT_EQ("GET " + url + " failed: refused a redirect to " + target +
                    " (only the same host, never from https to http)",
                std::string(error.what()))
          << status;
    }
  }
  // Checked once after the loop: none of the five statuses led to a request on the other server.
  EXPECT_TRUE(other.requests().empty());
}

struct EncodingCase {
  const char* text;
  const char* encoded;
};

// Letters, digits and - . _ ~ stay as they are. Every other byte becomes % and two upper-case hex
// digits, so multi-byte UTF-8 is encoded byte by byte.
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
  // The string_view is given its length of 6 so the embedded NUL does not end the text.
  EXPECT_EQ("a%00b%0A%7F%FF", percentEncode(std::string_view("a\0b\n\x7F\xFF", 6)));
}

}  // namespace
}  // namespace vandrelle
