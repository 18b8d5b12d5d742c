/*
 * Tests the update check. It covers splitting version text into numeric parts, comparing a remote
 * version with the running "1.0.0", and reading the offer from a manifest body. It also covers
 * fetching latest.json from the host named in an environment variable. The server tests point that
 * variable at a local HTTP server and use pumpWait to drive checkForUpdate to completion.
 */
#include "app/services/update_check_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

using testkit::CannedResponse;
using testkit::pumpWait;

struct PartsCase {
  std::string text;
  std::vector<std::uint64_t> parts;
};

// Parsing never throws. Text from "+" onward is dropped, and a dot-separated part that is not all
// digits becomes 0, so "1-beta" and "v1" both give 0. An empty part is 0, and leading zeros are
// ignored. A part above 18446744073709551615, the largest std::uint64_t, also becomes 0.
const std::vector<PartsCase> kPartsCases = {
    {"1.2.3", {1, 2, 3}},
    {"1.2.3+45", {1, 2, 3}},
    {"1.0.0+7.8", {1, 0, 0}},
    {"2", {2}},
    {"1.0.1-beta", {1, 0, 0}},
    {"v1.2", {0, 2}},
    {"beta", {0}},
    {"", {0}},
    {"1..2", {1, 0, 2}},
    {"1.2.", {1, 2, 0}},
    {" 1.2", {0, 2}},
    {"-1.2", {0, 2}},
    {"+5", {0}},
    {"18446744073709551615", {18446744073709551615ull}},
    {"1.18446744073709551616", {1, 0}},
    {"1.99999999999999999999", {1, 0}},
    {"007.1", {7, 1}},
};

TEST(UpdateCheckService, ParsesVersionPartsWithoutEverRaising) {
  for (const auto& c : kPartsCases) EXPECT_EQ(c.parts, UpdateCheckService::parseVersionParts(c.text)) << c.text;
}

struct NewerCase {
  std::string remote;
  bool newer;
};

// Against the running "1.0.0".
const std::vector<NewerCase> kNewerCases = {
    {"1.0.1", true},       {"1.1", true},           {"2", true},
    {"1.0.0.1", true},     {"1.0.0.0.0.1", true},   {"10.0.0", true},
    {"1.0.0", false},      {"1", false},            {"1.0", false},
    {"1.0.0.0", false},    {"1.0.0+7", false},      {"1.0.0+99", false},
    {"0.9.9", false},      {"1.0.1-beta", false},   {"v1.2", false},
    {"v2", false},         {"", false},             {"1.0.1+build.9", true},
    {"1.0.99999999999999999999", false},            {"1.0.18446744073709551615", true},
    {"0.99999999999999999999", false},
};

TEST(UpdateCheckService, ComparesTheRemoteVersionWithTheRunningOne) {
  // The cases assume this running version.
  ASSERT_STREQ("1.0.0", UpdateCheckService::kRunningVersion);
  for (const auto& c : kNewerCases) EXPECT_EQ(c.newer, UpdateCheckService::isRemoteVersionNewer(c.remote)) << c.remote;
}

struct ManifestCase {
  const char* label;
  std::string body;
  std::optional<AppUpdateInfo> offer;
};

// The version is trimmed, while the link is kept exactly as given, and other keys are ignored even
// when they are not text. There is no offer for a missing, empty or non-text link, or for a
// non-text or blank version. Nor is there one for a version not newer than 1.0.0, or a body that
// is not a JSON object. An offer holds the remote version, the running version and the link.
const std::vector<ManifestCase> kManifestCases = {
    {"newer, trimmed", R"({"version":"  1.2.0 \n","linux_url":"https://example.org/v.tar.gz"})",
     AppUpdateInfo{"1.2.0", "1.0.0", "https://example.org/v.tar.gz"}},
    {"link kept as given", R"({"version":"1.2.0","linux_url":" https://example.org/a "})",
     AppUpdateInfo{"1.2.0", "1.0.0", " https://example.org/a "}},
    {"other keys ignored", R"({"version":"2","linux_url":"https://x.example/l","windows_url":5})",
     AppUpdateInfo{"2", "1.0.0", "https://x.example/l"}},
    {"same version", R"({"version":"1.0.0","linux_url":"https://example.org/v"})", std::nullopt},
    {"same with build", R"({"version":"1.0.0+99","linux_url":"https://example.org/v"})", std::nullopt},
    {"older", R"({"version":"0.9","linux_url":"https://example.org/v"})", std::nullopt},
    {"no link", R"({"version":"1.2.0"})", std::nullopt},
    {"empty link", R"({"version":"1.2.0","linux_url":""})", std::nullopt},
    {"link not text", R"({"version":"1.2.0","linux_url":7})", std::nullopt},
    {"version a number", R"({"version":1.2,"linux_url":"https://example.org/v"})", std::nullopt},
    {"version blank", R"({"version":"   ","linux_url":"https://example.org/v"})", std::nullopt},
    {"no version", R"({"linux_url":"https://example.org/v"})", std::nullopt},
    {"an array", R"(["1.2.0"])", std::nullopt},
    {"not JSON", "<html>moved</html>", std::nullopt},
    {"empty body", "", std::nullopt},
};

TEST(UpdateCheckService, ReadsTheOfferOfAManifest) {
  for (const auto& c : kManifestCases) EXPECT_EQ(c.offer, UpdateCheckService::offerOf(c.body)) << c.label;
}

class UpdateCheckServiceServerTest : public ::testing::Test {
 protected:
  testkit::LocalHttpServer server_;
  // Declared after server_ because its initialiser reads server_.baseUrl(). The trailing "/" lets
  // the first test check that updateHost drops it.
  testkit::ScopedEnvironmentVariable host_{UpdateCheckService::kUpdateHostVariable, server_.baseUrl() + "/"};
};

TEST_F(UpdateCheckServiceServerTest, FetchesLatestJsonFromTheConfiguredHost) {
  server_.answer("GET", "/latest.json", {.body = R"({"version":"1.3.0","linux_url":"https://example.org/1.3"})"});
  EXPECT_EQ(server_.baseUrl(), UpdateCheckService::updateHost()) << "the trailing / is dropped";
  const auto offer = pumpWait(UpdateCheckService::checkForUpdate());
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ((AppUpdateInfo{"1.3.0", "1.0.0", "https://example.org/1.3"}), *offer);
  const auto requests = server_.requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("GET", requests[0].method);
  EXPECT_EQ("/latest.json", requests[0].target);
}

TEST_F(UpdateCheckServiceServerTest, AStatusOtherThan200OffersNothing) {
  // Even a redirect or an empty success status gives no offer, although the body names a newer
  // version.
  for (int status : {404, 500, 301, 204}) {
    server_.answer("GET", "/latest.json",
                   {.status = status, .body = R"({"version":"9","linux_url":"https://example.org/9"})"});
    EXPECT_EQ(std::nullopt, pumpWait(UpdateCheckService::checkForUpdate())) << status;
  }
}

TEST_F(UpdateCheckServiceServerTest, AServerThatNeverAnswersOffersNothingWithinEightSeconds) {
  server_.answer("GET", "/latest.json", {.neverAnswer = true});
  const auto started = std::chrono::steady_clock::now();
  // The 20-second wait is longer than the check's own limit, so the elapsed-time check below
  // measures the service rather than pumpWait.
  EXPECT_EQ(std::nullopt, pumpWait(UpdateCheckService::checkForUpdate(), std::chrono::seconds(20)));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(8500))
      << "the manifest request is bounded by its 8-second limit";
}

TEST(UpdateCheckServiceHost, NoServerOffersNothing) {
  // A local address where no server is expected to listen. The failed connection gives no offer
  // rather than an error.
  testkit::ScopedEnvironmentVariable host(UpdateCheckService::kUpdateHostVariable, "http://127.0.0.1:9");
  EXPECT_EQ(std::nullopt, pumpWait(UpdateCheckService::checkForUpdate()));
}

TEST(UpdateCheckServiceHost, TheMakersHostOverHttpsWhenUnset) {
  testkit::ScopedEnvironmentVariable host(UpdateCheckService::kUpdateHostVariable, std::nullopt);
  EXPECT_EQ(0u, UpdateCheckService::updateHost().rfind("https://", 0));
}

}  // namespace
}  // namespace vandrelle
