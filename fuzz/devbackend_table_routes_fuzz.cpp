// The local backend server's table routes over real HTTP on 127.0.0.1, as a
// signed-in user: the input's first line is the method and the path after
// "/rest/v1/", the rest the body. No request makes the server fail (5xx);
// every answer outside 2xx is a JSON refusal, and a refused write leaves the
// table's rows as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/backend/json_reader.h"
#include "platform/http/http_client.h"
#include "tests/support/test_dev_backend.h"

namespace {

// The server with one user signed up, whose token every request carries.
struct SignedInServer {
  SignedInServer()
      : token(server
                  .call("POST", "/auth/v1/signup",
                        {{"email", "fuzz@example.com"}, {"password", "correct horse 1"}, {"data", nlohmann::json::object()}})
                  .value("access_token", "")) {}

  vandrelle::testkit::TestDevBackend server;
  std::string token;
};

SignedInServer& signedInServer() {
  static SignedInServer world;
  return world;
}

// The path as a URL carries it: bytes a URL cannot hold are percent-encoded,
// so the server still sees every byte.
std::string urlSafe(std::string_view path) {
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

vandrelle::HttpResponse send(const std::string& method, const std::string& path, std::string body) {
  auto& world = signedInServer();
  vandrelle::HttpRequest request{.method = method, .url = world.server.url() + "/rest/v1/" + path,
                                 .headers = {{"apikey", vandrelle::testkit::TestDevBackend::kAnonKey},
                                             {"Authorization", "Bearer " + world.token},
                                             {"Content-Type", "application/json"}},
                                 .body = std::move(body)};
  if (method == "POST") request.headers.emplace_back("Prefer", "resolution=merge-duplicates");
  return vandrelle::HttpClient::send(request);
}

std::string tableOf(const std::string& path) { return path.substr(0, path.find_first_of("?/")); }

void checkRequest(bool isWrite, const std::string& path, const std::string& body) {
  using namespace vandrelle;
  const std::string table = tableOf(path);
  const auto before = isWrite ? send("GET", table + "?select=*", "") : HttpResponse{};
  const auto answer = send(isWrite ? "POST" : "GET", path, body);
  fuzz::requireProperty(answer.status < 500, "the server answered " + std::to_string(answer.status) + ": " + answer.body);
  if (answer.status >= 200 && answer.status <= 299) return;
  try {
    fuzz::requireProperty(readJsonText(answer.body).is_object(), "a refusal is a JSON object");
  } catch (const JsonTextError& error) {
    fuzz::failProperty("a refusal (" + std::to_string(answer.status) + ") is not JSON: " + error.what());
  }
  if (isWrite && before.status == 200)
    fuzz::requireProperty(send("GET", table + "?select=*", "").body == before.body, "a refused write changed rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto lineEnd = input.find('\n');
  const std::string line = input.substr(0, lineEnd);
  const bool isWrite = line.starts_with("POST ");
  if (!isWrite && !line.starts_with("GET ")) return 0;
  try {
    checkRequest(isWrite, urlSafe(line.substr(isWrite ? 5 : 4)),
                 lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1));
  } catch (const HttpError&) {
    // A URL curl will not send: the server never sees it.
  }
  return 0;
}
