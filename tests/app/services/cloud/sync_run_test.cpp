/*
 * Tests the whole sync run against the development backend that the fixture starts. Each test
 * first shapes the server's answers through its /_dev endpoints: missing tables, failures after a
 * number of passes, held replies, or a stored sync row. It then runs SyncService and checks three
 * things: the stderr log, the statuses on SyncService::statusStream(), and the requests the server
 * recorded. runCapturingLog returns the captured log text of one run, and linesOf cuts it into
 * lines for exact comparison. The parameterised suite at the end feeds documents the import cannot
 * use and checks that nothing is written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/preference_keys.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/rest_error.h"
#include "tests/app/services/cloud/sync_engine_fixture.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

namespace vandrelle {
namespace {

using testkit::pumpPending;
using testkit::pumpUntil;
using testkit::StreamRecorder;
using testkit::SyncEngineTest;

// std::getline drops each '\n', and a trailing newline yields no empty last entry. So "a\nb\n"
// gives {"a", "b"}, and an empty log gives an empty vector, which the tests compare against lists
// of expected lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SyncServiceRun : public SyncEngineTest {
 protected:
  // Every run that gets past the pause and session checks logs this line first, so the tests use
  // it to count runs and to anchor the first expected line.
  std::string startLine() const { return "SyncService: Starting cloud sync for user " + userId_; }

  // The dev server then answers for this table as if it did not exist, which the service reports
  // as "Cloud schema not available".
  void makeMissing(const std::string& table) const {
    server_.call("POST", "/_dev/missing-table", {{"table", table}, {"missing", true}});
  }
  // With passes set to 0, the very next POST to this table's REST path fails with a 503 carrying
  // the message. The message reappears verbatim in the logged RestError line.
  void failNextUpsertOf(const std::string& table, const std::string& message) const {
    server_.call("POST", "/_dev/fail-later",
                 {{"method", "POST"},
                  {"path", "/rest/v1/" + table},
                  {"passes", 0},
                  {"status", 503},
                  {"body", {{"message", message}}}});
  }
  // Signs the anonymous user up with an address and a verified factor, then
  // signs in again with the password: a session at aal1 that owes the code.
  void signInAwaitingSecondFactor() {
    await(AuthService::upgradeToEmail("factor@example.com", "secret-password"));
    const auto enrollment = await(AuthService::enrollTotp("Phone"));
    await(AuthService::verifyTotp(
        devbackend::totpCode(devbackend::base32Decode(enrollment.secret), devbackend::nowUnix()), enrollment.id));
    await(AuthService::signIn("factor@example.com", "secret-password"));
    // This ASSERT returns only from the helper. A test that calls it goes on even when the level
    // is wrong.
    ASSERT_EQ(AssuranceLevel::aal1, AuthService::auth().currentLevel());
  }
};

TEST_F(SyncServiceRun, ASuccessfulRunLogsTwoLinesAndReportsTheCounts) {
  StreamRecorder<SyncStatus> statuses(SyncService::statusStream());

  const auto log = runCapturingLog();

  EXPECT_EQ((std::vector<std::string>{startLine(), "SyncService: Cloud sync completed successfully."}), linesOf(log));
  // waitFor(3) counts the value the recorder saw at subscription, the syncing one, and the final
  // one.
  ASSERT_TRUE(statuses.waitFor(3));  // the current one, syncing, done
  EXPECT_TRUE(statuses.values()[1].isSyncing);
  // Comparing lastSyncAt with Clock::now() only holds while the test clock does not move between
  // the run and this line.
  const SyncStatus done{.lastSyncAt = Clock::now(),
                        .localAccounts = 1,
                        .localTransactions = 1,
                        .remoteAccounts = 1,
                        .remoteTransactions = 1};
  EXPECT_EQ(done, statuses.last());
  EXPECT_EQ(done, SyncService::status());
  // After an upload, the sync row's hash equals this device's own document hash.
  EXPECT_EQ(localHash(), syncRow()["payload_hash"]);
}

TEST_F(SyncServiceRun, APausedRunSendsNothingAndReportsPaused) {
  await(AppStorage::setString(preference_keys::kSyncPaused, "true"));
  clearRequestLog();

  // A paused run logs nothing at all, not even the start line.
  EXPECT_EQ("", runCapturingLog());

  EXPECT_TRUE(requestLog().empty());
  EXPECT_EQ((SyncStatus{.isPaused = true}), SyncService::status());
}

TEST_F(SyncServiceRun, WithoutASessionARunSendsAndEmitsNothing) {
  await(AuthService::signOut());
  clearRequestLog();
  StreamRecorder<SyncStatus> statuses(SyncService::statusStream());

  EXPECT_EQ("", runCapturingLog());

  EXPECT_TRUE(requestLog().empty());
  // Pending callbacks are pumped before counting, so any emission queued by the run would already
  // be in the recorder.
  pumpPending();
  EXPECT_EQ(1u, statuses.values().size());  // the current one only
  EXPECT_EQ(SyncStatus{}, SyncService::status());
}

TEST_F(SyncServiceRun, ASessionAwaitingItsSecondFactorSendsNothingAndSaysSoAtEachRun) {
  signInAwaitingSecondFactor();
  clearRequestLog();
  StreamRecorder<SyncStatus> statuses(SyncService::statusStream());

  EXPECT_EQ("", runCapturingLog());
  EXPECT_EQ("", runCapturingLog());

  EXPECT_TRUE(requestLog().empty()) << "its tables would refuse it";
  pumpPending();
  const SyncStatus awaiting{.lastError = SyncService::kSecondFactorText, .awaitsSecondFactor = true};
  // Each run emits the awaiting status again, even though it equals the previous one.
  EXPECT_EQ((std::vector<SyncStatus>{SyncStatus{}, awaiting, awaiting}), statuses.values());
  EXPECT_TRUE(SyncService::sessionAwaitsSecondFactor());
}

// A factor verified under another session leaves this one at aal1 with the
// user it began with, so only the tables' refusal tells.
TEST_F(SyncServiceRun, ARefusalForASecondFactorVerifiedElsewhereAsksForItInsteadOfFailing) {
  await(AuthService::upgradeToEmail("factor@example.com", "secret-password"));
  // These raw calls use a separate password session, so the service's own session never hears of
  // the factor until it refreshes.
  const std::string token = server_.call("POST", "/auth/v1/token?grant_type=password",
                                         {{"email", "factor@example.com"}, {"password", "secret-password"}})
                                ["access_token"];
  const auto enrolled = server_.call("POST", "/auth/v1/factors",
                                     {{"friendly_name", "Phone"}, {"factor_type", "totp"}, {"issuer", "Vandrelle"}},
                                     token);
  const std::string factor = enrolled["id"];
  const std::string challenge = server_.call("POST", "/auth/v1/factors/" + factor + "/challenge",
                                             nlohmann::json::object(), token)["id"];
  const std::string secret = enrolled["totp"]["secret"];
  const auto code = devbackend::totpCode(devbackend::base32Decode(secret), devbackend::nowUnix());
  server_.call("POST", "/auth/v1/factors/" + factor + "/verify", {{"challenge_id", challenge}, {"code", code}},
               token);
  ASSERT_FALSE(SyncService::sessionAwaitsSecondFactor()) << "this session does not know of the factor yet";

  const auto log = runCapturingLog();

  EXPECT_TRUE(SyncService::status().awaitsSecondFactor);
  EXPECT_EQ(SyncService::kSecondFactorText, SyncService::status().lastError.value_or(""));
  EXPECT_FALSE(SyncService::status().isSyncing);
  EXPECT_TRUE(SyncService::sessionAwaitsSecondFactor()) << "the refreshed session lists the factor";
  // No read of user_sync_state at all means the run stopped on the refusal during the probe,
  // before any exchange or fallback.
  EXPECT_TRUE(queriesOf("GET", "/rest/v1/user_sync_state").empty()) << "refused at the probe, no fallback";
  EXPECT_NE(std::string::npos, log.find("403")) << "the refusal itself goes to the log";
}

TEST_F(SyncServiceRun, AForbiddenAnswerToAnAccountWithoutAFactorStaysAFailure) {
  await(AuthService::upgradeToEmail("plain@example.com", "secret-password"));
  // Probing first makes the run skip its own probe, so the 403s hit the run's reads. Without a
  // factor on the account, those map to a plain failure text.
  ASSERT_TRUE(await(SyncService::ensureCloudSchemaReady())) << "probed before the refusals";
  for (const char* path : {"/rest/v1/user_sync_state", "/rest/v1/accounts"})
    server_.call("POST", "/_dev/fail", {{"method", "GET"}, {"path", path}, {"status", 403}});

  const std::string log = runCapturingLog();

  EXPECT_FALSE(SyncService::status().awaitsSecondFactor);
  EXPECT_EQ("The cloud refused access to this account's data. Sign in again to keep syncing.",
            SyncService::status().lastError.value_or(""));
  EXPECT_NE(std::string::npos, log.find("403")) << "the refusal itself goes to the log";
}

TEST_F(SyncServiceRun, AMissingTableFoundByTheProbeStopsSyncForTheProcess) {
  makeMissing("transactions");

  SyncService::startSyncLoop();
  // No log line is written because the probe ends the run before the start line.
  const auto log = runCapturingLog();  // completes with the loop's first run

  EXPECT_EQ("", log);
  EXPECT_EQ((SyncStatus{.schemaReady = false, .lastError = "Cloud schema not available"}), SyncService::status());
  EXPECT_TRUE(SyncService::cloudSchemaUnavailable());
  // A timer count of 0 shows the loop gave up its timer. The second startSyncLoop below then sends
  // no request, because the unavailable schema is remembered for the process.
  EXPECT_EQ(0, SyncService::loopTimerCountForTesting());
  clearRequestLog();
  SyncService::startSyncLoop();
  EXPECT_EQ("", runCapturingLog());
  EXPECT_TRUE(requestLog().empty());
}

// The probe found the tables once; the exchange then meets missing tables
// and so does the fallback.
TEST_F(SyncServiceRun, AMissingTableFoundByTheExchangeStopsSyncWithoutALogLine) {
  SyncService::startSyncLoop();
  runCapturingLog();
  makeMissing("user_sync_state");
  makeMissing("accounts");

  // The start line is the only line here: a missing table met by the exchange is reported in the
  // status, not as an error line.
  EXPECT_EQ((std::vector<std::string>{startLine()}), linesOf(runCapturingLog()));

  const auto status = SyncService::status();
  EXPECT_FALSE(status.schemaReady);
  EXPECT_FALSE(status.isSyncing);
  EXPECT_EQ("Cloud schema not available", status.lastError);
  EXPECT_EQ(0, SyncService::loopTimerCountForTesting());
  clearRequestLog();
  EXPECT_EQ("", runCapturingLog());
  EXPECT_TRUE(requestLog().empty());
}

TEST_F(SyncServiceRun, AProbeWithoutAnAnswerChangesNoStatusAndTheNextRunProbesAgain) {
  server_.call("POST", "/_dev/fail-later",
               {{"method", "GET"}, {"path", "/rest/v1/investment_holdings"}, {"passes", 0}, {"status", 503}});
  StreamRecorder<SyncStatus> statuses(SyncService::statusStream());
  testing::internal::CaptureStderr();
  // performSync is awaited by pumping rather than through await, so the RestError can be caught
  // from wait() instead of failing the fixture's helper.
  const auto failed = SyncService::performSync();
  const bool ended = pumpUntil([&] { return failed.isReady(); });

  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  ASSERT_TRUE(ended);
  // A probe failure is rethrown to the caller but neither logged nor stored in the status.
  EXPECT_THROW(failed.wait(), RestError);
  pumpPending();
  EXPECT_EQ(1u, statuses.values().size());
  EXPECT_EQ(SyncStatus{}, SyncService::status());
  EXPECT_FALSE(SyncService::isSyncRunning());

  clearRequestLog();
  runCapturingLog();
  // Exactly one probe read after the log was cleared shows the failed probe was not cached as a
  // result. The local count of 1 shows that run completed.
  EXPECT_EQ(1u, queriesOf("GET", "/rest/v1/investment_holdings").size());
  EXPECT_EQ(1, SyncService::status().localTransactions);
}

// A success that is not what was asked would come the same way again: it
// is reported, and the per-table sync does not run over it.
TEST_F(SyncServiceRun, ABadAnswerToTheRowReadEndsTheRunWithoutTheFallback) {
  // With passes set to 1, the probe's read of this table goes through, and the run's own read then
  // receives a 200 whose body is not rows.
  server_.call("POST", "/_dev/fail-later",
               {{"method", "GET"},
                {"path", "/rest/v1/user_sync_state"},
                {"passes", 1},  // the probe's read
                {"status", 200},
                {"body", {{"rows", "none"}}}});
  clearRequestLog();

  const auto lines = linesOf(runCapturingLog());

  ASSERT_EQ(2u, lines.size());
  EXPECT_TRUE(lines[1].starts_with("SyncService Error: RestError(")) << lines[1];
  EXPECT_EQ("The cloud's answer could not be used. Please try again later.", SyncService::status().lastError)
      << "the log keeps the detail";
  EXPECT_TRUE(queriesOf("POST", "/rest/v1/user_sync_state").empty());
  EXPECT_TRUE(queriesOf("POST", "/rest/v1/accounts").empty());
  // A second GET of accounts would be the fallback's read; only the probe's read appears.
  EXPECT_EQ(1u, queriesOf("GET", "/rest/v1/accounts").size());  // the probe alone
}

TEST_F(SyncServiceRun, AFailedUpsertFallsBackToThePerTableSync) {
  failNextUpsertOf("user_sync_state", "sync row refused");
  clearRequestLog();

  const auto lines = linesOf(runCapturingLog());

  // Two lines, because the fallback's success ends the run without the completion line: start,
  // then the exchange's error.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(startLine(), lines[0]);
  EXPECT_EQ("SyncService Error: RestError(message: sync row refused, status: 503, code: )", lines[1]);
  // Pulled before pushing: nothing was remote yet, then the local rows went up.
  EXPECT_EQ((SyncStatus{.lastSyncAt = Clock::now(), .localAccounts = 1, .localTransactions = 1}),
            SyncService::status());
  EXPECT_EQ(1u, remoteRows("accounts").size());
  EXPECT_EQ(1u, remoteRows("transactions").size());
  EXPECT_FALSE(queriesOf("GET", "/rest/v1/transactions").empty());
}

TEST_F(SyncServiceRun, WhenTheFallbackFailsTooTheExchangeFailureIsReportedAndTheCountsKept) {
  runCapturingLog();
  const auto succeeded = SyncService::status();
  // The clock is moved and a second transaction added, so this run has a real change to push and a
  // later timestamp to store if it succeeded.
  Clock::setNowForTesting(localDateTime(2024, 4, 16, 9, 0));
  await(DatabaseService::insertTransaction(transaction("t2", "a1", 1, true)));
  failNextUpsertOf("user_sync_state", "sync row refused");
  // The first failure stops the exchange and the second stops the fallback. Only the exchange's
  // error reaches the log, and the counts and lastSyncAt of the earlier success remain.
  failNextUpsertOf("accounts", "accounts refused");

  const auto lines = linesOf(runCapturingLog());

  EXPECT_EQ((std::vector<std::string>{startLine(),
                                      "SyncService Error: RestError(message: sync row refused, status: 503, code: )"}),
            lines);
  auto expected = succeeded;
  expected.lastError = "The cloud service is having trouble. Please try again later.";  // the log has the rest
  EXPECT_EQ(expected, SyncService::status());
}

TEST_F(SyncServiceRun, ASyncAskedForDuringARunCompletesWithItAndSendsNothing) {
  StreamRecorder<SyncStatus> statuses(SyncService::statusStream());
  testing::internal::CaptureStderr();
  const auto first = SyncService::performSync();
  // A call made while a run is in progress is joined to it: both futures complete together, and no
  // second probe or upload is sent.
  const auto second = SyncService::performSync();

  pumpUntil([&] { return second.isReady(); });

  EXPECT_TRUE(first.isReady());
  pumpPending();
  EXPECT_EQ((std::vector<std::string>{startLine(), "SyncService: Cloud sync completed successfully."}),
            linesOf(testing::internal::GetCapturedStderr()));
  // Three values mean the joined call emitted nothing of its own.
  EXPECT_EQ(3u, statuses.values().size());  // the current one, syncing, done
  EXPECT_EQ(1u, queriesOf("GET", "/rest/v1/accounts").size());  // one probe
  EXPECT_EQ(1u, queriesOf("POST", "/rest/v1/user_sync_state").size());
}

TEST_F(SyncServiceRun, ASyncAfterSignInDuringARunRunsAgainOnceThatRunHasEnded) {
  // Holding the payload read for 300 ms keeps the first run in progress long enough for
  // syncAfterSignIn to be called during it.
  server_.call("POST", "/_dev/hold",
               {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"query", "select=payload"},
                {"milliseconds", 300}});
  testing::internal::CaptureStderr();
  const auto first = SyncService::performSync();
  // Waiting for isSyncing ensures the call below lands inside the run, not before it.
  ASSERT_TRUE(pumpUntil([] { return SyncService::status().isSyncing; }));
  // The run in progress took the session it started with; the new one gets its own.
  SyncService::syncAfterSignIn();

  // Three reads of user_sync_state, with the running flag cleared, are the sign that the second
  // run happened after the first and finished.
  const bool ended = pumpUntil([&] {
    return first.isReady() && !SyncService::isSyncRunning() &&
           queriesOf("GET", "/rest/v1/user_sync_state").size() == 3;  // one probe, two reads
  });
  const auto log = linesOf(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(ended) << "no second run after the first";
  EXPECT_EQ(2, std::count(log.begin(), log.end(), startLine()));
  EXPECT_FALSE(SyncService::status().lastError.has_value());
}

TEST_F(SyncServiceRun, ARunWhoseBackendClientGoesAwayMidwayStillEndsAndSaysWhy) {
  // The probe's last read, which is already on its way when the client goes.
  server_.call("POST", "/_dev/hold",
               {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"query", "select=user_id"},
                {"milliseconds", 400}});
  testing::internal::CaptureStderr();
  const auto run = SyncService::performSync();
  // The server has recorded the held read, so the client is reset while that request is still
  // outstanding.
  ASSERT_TRUE(pumpUntil([&] { return queriesOf("GET", "/rest/v1/user_sync_state").size() == 1; }));
  // Gone while the probe waits for its answer: the run's next step finds no client.
  BackendClient::resetForTesting();
  // The ten-second bound covers the 400 ms hold plus whatever the run's error path takes.
  const bool ended = pumpUntil([&] { return run.isReady(); }, std::chrono::seconds(10));
  const auto log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended) << "the run never ended, so every later sync would wait for it";
  EXPECT_FALSE(SyncService::isSyncRunning());
  EXPECT_FALSE(SyncService::status().isSyncing);
  ASSERT_TRUE(SyncService::status().lastError.has_value());
  EXPECT_NE(std::string::npos, log.find("SyncService Error: ")) << log;
  // With no client, performSync finishes at once rather than waiting on a run that will never
  // start.
  EXPECT_TRUE(SyncService::performSync().isReady()) << "without a client a run returns at once";
}

TEST_F(SyncServiceRun, StartingTheLoopTwiceKeepsOneTimerAndOneRun) {
  EXPECT_EQ(0, SyncService::loopTimerCountForTesting());
  SyncService::startSyncLoop();
  SyncService::startSyncLoop();

  // The second start adds no timer. The single upload afterwards shows the loop's run and the
  // captured run were one.
  EXPECT_EQ(1, SyncService::loopTimerCountForTesting());
  runCapturingLog();
  EXPECT_EQ(1u, queriesOf("POST", "/rest/v1/user_sync_state").size());
}

// Documents that are no store: the run says so and changes nothing, and the
// per-table fallback, which would only add rows beside them, does not run.
class SyncServiceHostileDocument : public SyncServiceRun, public testing::WithParamInterface<const char*> {
 protected:
  // "bad date" keeps the document valid JSON but breaks the first transaction's date. "cut short"
  // keeps the first half of the text. Every other kind is used verbatim as the payload.
  std::string payloadFor(const std::string& kind) {
    if (kind == "bad date") {
      auto document = nlohmann::json::parse(remoteDocument());
      document["transactions"][0]["date"] = "the fifth of never";
      return document.dump();
    }
    if (kind == "cut short") {
      const auto whole = remoteDocument();
      return whole.substr(0, whole.size() / 2);
    }
    return kind;
  }
};

TEST_P(SyncServiceHostileDocument, EndsTheRunWithAClearErrorAndChangesNothing) {
  const auto payload = payloadFor(GetParam());
  putSyncRow(payload, "remote01", "2024-04-10T08:00:00.000");
  const auto rowBefore = syncRow();
  clearRequestLog();

  const auto lines = linesOf(runCapturingLog());
  const auto requests = requestLog();

  // A first run over local rows merges: a document that cannot be read is
  // refused before anything is kept; one that reads but cannot be stored is
  // refused by the import, after the local store was kept.
  const bool readable = std::string(GetParam()) == "bad date";
  // A readable but unstorable document logs the kept-copy line between start and error, so three
  // lines against two.
  ASSERT_EQ(readable ? 3u : 2u, lines.size());
  EXPECT_EQ(startLine(), lines[0]);
  if (readable)
    EXPECT_TRUE(lines[1].starts_with("SyncService: Kept a copy of the replaced data in ")) << lines[1];
  const auto& failure = lines.back();
  ASSERT_TRUE(failure.starts_with("SyncService Error: ")) << failure;
  EXPECT_EQ("The cloud's answer could not be used. Please try again later.", SyncService::status().lastError)
      << "the log keeps the detail";
  // The error line must not quote any fragment of the stored payloads or documents.
  for (const char* stored : {"last read", "<", "fifth", "rt1", "categ"})
    EXPECT_EQ(std::string::npos, failure.find(stored)) << failure;
  EXPECT_FALSE(SyncService::status().isSyncing);
  EXPECT_EQ(std::nullopt, SyncService::status().lastSyncAt);
  EXPECT_EQ((std::vector<std::string>{"a1"}), accountIds());
  EXPECT_EQ(std::nullopt, storedBase());
  EXPECT_EQ(std::nullopt, storedStamp());
  EXPECT_EQ(rowBefore, syncRow());
  // Together these checks show that no write was made and no request asked for every column.
  for (const auto& request : requests) {
    EXPECT_FALSE(request.starts_with("POST")) << request;
    EXPECT_EQ(std::string::npos, request.find("select=*")) << request;
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, SyncServiceHostileDocument,
                         testing::Values("not json", "[1]", "{}", "bad date",
                                         "<!DOCTYPE html><html><body>Bad gateway</body></html>", "cut short"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           // Gtest names may only hold letters, digits and underscores, so up to
                           // 12 alphanumerics are kept and the index is appended for uniqueness.
                           // "not json" becomes "notjson0", "{}" keeps nothing and becomes "p2",
                           // and the HTML page becomes "DOCTYPEhtmlh4".
                           for (const char* c = info.param; *c && name.size() < 12; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name.empty() ? "p" + std::to_string(info.index) : name + std::to_string(info.index);
                         });

TEST_F(SyncServiceRun, NoLogLineCarriesATokenTheKeyOrThePayload) {
  const auto session = AuthService::session().value();
  std::string log = runCapturingLog();
  putSyncRow("{\"accounts\":[{\"id\":\"secret-row\"", "remote01", "2024-04-10T08:00:00.000");
  // The second run meets an unreadable remote row under a stored agreement. The third meets a
  // failed upsert over a new local transaction, so between them the error paths get logged.
  storeAgreement("0badf00d", "2024-04-01T00:00:00.000");
  log += runCapturingLog();
  failNextUpsertOf("user_sync_state", "refused");
  await(DatabaseService::insertTransaction(transaction("t2", "a1", 1, true)));
  storeAgreement(localHash(), "2024-04-20T00:00:00.000");
  log += runCapturingLog();

  std::size_t runLines = 0;
  for (const auto& line : linesOf(log)) runLines += line.starts_with("SyncService") ? 1 : 0;
  // Three runs with two lines each make six. A seventh line would mean some path logged extra text
  // that the secret checks below must also cover.
  EXPECT_EQ(6u, runLines) << log;  // start and end or error, of each run
  for (const auto& secret : {session.accessToken, session.refreshToken, std::string(testkit::TestDevBackend::kAnonKey),
                             std::string("secret-row")})
    EXPECT_EQ(std::string::npos, log.find(secret)) << log;
}

}  // namespace
}  // namespace vandrelle
