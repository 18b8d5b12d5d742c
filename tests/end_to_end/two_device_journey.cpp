/*
 * Runs journeys on two devices, a_ and b_, each with its own folders, against one backend. The
 * engine-side helpers open an EngineOnDevice on a device's data home for the length of one call
 * and use the services directly to register, sign in, add records and sync. The program-side
 * helpers start the real program on a device, reach its settings page and press the sync status
 * tile with the keyboard, and dev hooks sent over HTTP make the backend refuse a session or fail
 * the next exchange. Progress is judged by counting lines in the program's error log before and
 * after an action, and after quit both stores are compared.
 */
#include "tests/end_to_end/two_device_journey.h"

#include <glib.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "embedding/app_entry_point.h"
#include "platform/clock/clock.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/end_to_end/engine_on_device.h"
#include "tests/support/main_loop_pump.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/totp.h"

#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// The log line of a run whose full-state exchange failed (its fallback may
// still succeed).
constexpr char kJourneyFailedExchangeLine[] = "SyncService Error: ";
// More than any page has controls before the ones the journeys use.
constexpr int kJourneyMaxTabs = 80;

// The status tile's titles once no run is in progress.
constexpr const char* kJourneySettledTitles[] = {"Last sync completed", "Merged changes from another device",
                                          "Earlier data kept in a copy", "Sync waiting", "Sync issue detected"};
// The log lines of a run that ended with both sides agreeing.
constexpr const char* kJourneyRunEndLines[] = {"SyncService: Cloud sync completed successfully.",
                                        "SyncService: Merged changes from another device."};

// Matches are counted without overlap, because the search resumes after each match: "ab" occurs
// twice in "abab".
std::size_t journeyLineCount(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}

// Both end lines count, so a log with one "completed" line and two "Merged" lines gives 3.
std::size_t journeyEndedRuns(const std::string& log) {
  std::size_t runs = 0;
  for (const char* line : kJourneyRunEndLines) runs += journeyLineCount(log, line);
  return runs;
}

// EXPECT rather than ASSERT, so a session that never appears is reported and the journey still
// goes on.
void waitForStoredSession(const ProgramDevice& device, const std::string& user) {
  EXPECT_TRUE(pumpUntil([&] { return storedSessionUser(device.supportFolder()) == user; }))
      << readFile(device.supportFolder() / "preferences.json");
}

// The session id in the access token that `device` stored.
std::string storedSessionId(const ProgramDevice& device) {
  const auto preferences = nlohmann::json::parse(readFile(device.supportFolder() / "preferences.json"));
  for (const auto& [key, value] : preferences.items()) {
    if (!key.ends_with("-auth-token")) continue;
    // The access token is a JWT, header.payload.signature, whose middle part holds the claims in
    // base64url.
    const std::string token = nlohmann::json::parse(value.get<std::string>())["access_token"];
    // The text between the first and the second dot is the payload.
    std::string claims = token.substr(token.find('.') + 1);
    claims = claims.substr(0, claims.find('.'));
    // These two replacements turn the base64url alphabet into standard base64 for g_base64_decode.
    std::replace(claims.begin(), claims.end(), '-', '+');
    std::replace(claims.begin(), claims.end(), '_', '/');
    // Padding makes the length a multiple of 4: 10 characters get (4 − 2) % 4 = 2 '=', and 12 get
    // none.
    claims.append((4 - claims.size() % 4) % 4, '=');
    gsize length = 0;
    // The buffer g_base64_decode returns is released with g_free once it is parsed.
    guchar* decoded = g_base64_decode(claims.c_str(), &length);
    const auto parsed = nlohmann::json::parse(std::string(reinterpret_cast<char*>(decoded), length));
    g_free(decoded);
    return parsed["session_id"];
  }
  // A file with no auth-token key gives "", which setOffline rejects.
  return "";
}

}  // namespace

std::string TwoDeviceJourney::registerOnA() {
  // The engine lives only for this call, so its store and preferences in A's data home are written
  // and released before the program starts there.
  EngineOnDevice engine(a_.dataHome());
  const std::string user = pumpWait(AuthService::signUp(kEmail, kPassword)).user->id;
  // The helper returns only once A's preference file names the new user.
  waitForStoredSession(a_, user);
  return user;
}

std::string TwoDeviceJourney::enrolFactorOnA() {
  EngineOnDevice engine(a_.dataHome());
  pumpWait(AuthService::ensureInitialized());
  const auto factor = pumpWait(AuthService::enrollTotp("Phone"));
  // The factor is verified with the code for this moment, and its secret is returned so that
  // codeNow can make later codes.
  pumpWait(AuthService::verifyTotp(codeNow(factor.secret), factor.id));
  return factor.secret;
}

std::string TwoDeviceJourney::codeNow(const std::string& base32Secret) {
  // The code comes from the decoded base32 secret and the current Unix time.
  return devbackend::totpCode(devbackend::base32Decode(base32Secret), devbackend::nowUnix());
}

std::string TwoDeviceJourney::signBothIn() {
  const std::string user = registerOnA();
  {
    // B's engine is scoped to this block, so it is closed before the user id is returned.
    EngineOnDevice engine(b_.dataHome());
    pumpWait(AuthService::signIn(kEmail, kPassword));
    waitForStoredSession(b_, user);
  }
  return user;
}

void TwoDeviceJourney::addAccount(const ProgramDevice& device, const std::string& id, const std::string& name) {
  EngineOnDevice engine(device.dataHome());
  // Accounts are always checking accounts in EUR; only the id and name vary.
  pumpWait(DatabaseService::insertAccount(Account({.id = id, .name = name, .type = "checking", .currency = "EUR"})));
}

void TwoDeviceJourney::addExpense(const ProgramDevice& device, const std::string& id, const std::string& accountId,
                                  const std::string& description, double amount) {
  EngineOnDevice engine(device.dataHome());
  // The amount is stored as given with the current clock's date, under "Others" in EUR.
  pumpWait(DatabaseService::insertTransaction(Transaction({.id = id,
                                                           .accountId = accountId,
                                                           .amount = amount,
                                                           .date = Clock::now(),
                                                           .description = description,
                                                           .category = "Others",
                                                           .currency = "EUR"})));
}

void TwoDeviceJourney::deleteTransaction(const ProgramDevice& device, const std::string& id,
                                         const std::string& accountId) {
  EngineOnDevice engine(device.dataHome());
  pumpWait(DatabaseService::deleteTransaction(id, accountId));
}

void TwoDeviceJourney::syncThroughTheEngine(const ProgramDevice& device, bool failingTheExchange) {
  EngineOnDevice engine(device.dataHome());
  pumpWait(AuthService::ensureInitialized());
  // The schema probe reads the full-state table too: it goes first.
  ASSERT_TRUE(pumpWait(SyncService::ensureCloudSchemaReady()));
  // The failure is armed only after the probe, so the probe cannot consume the one-shot 503 meant
  // for performSync's exchange.
  if (failingTheExchange) {
    ASSERT_NO_FATAL_FAILURE(failNextExchange());
  }
  pumpWait(SyncService::performSync());
  // Even with a failed exchange the run must end with no lastError; the message prints the error
  // when there is one.
  ASSERT_FALSE(SyncService::status().lastError) << *SyncService::status().lastError;
}

// A person's keyboard reaches the settings page's controls: Tab walks to the
// one named `name`.
bool TwoDeviceJourney::tabTo(const std::string& name) {
  std::string focused = accessible_->focusedName();
  // The walk stops on the named control or after 80 presses.
  for (int tabs = 0; tabs < kJourneyMaxTabs && focused != name; ++tabs) {
    const std::string before = focused;
    input_->press(XK_Tab);
    // Any change of name ends the wait, an empty name included, and after 2s the last read stands.
    pumpUntil([&] { return (focused = accessible_->focusedName()) != before; }, 2s);
  }
  return focused == name;
}

void TwoDeviceJourney::pressWithKeys(const std::string& name) {
  ASSERT_TRUE(tabTo(name)) << "Tab never reached \"" << name << "\"\n" << accessible_->outline();
  input_->press(XK_space);
}

void TwoDeviceJourney::typeInto(const std::string& field, const std::string& text) {
  ASSERT_TRUE(tabTo(field)) << "Tab never reached the field \"" << field << "\"\n" << accessible_->outline();
  input_->type(text);
}

void TwoDeviceJourney::callHook(const std::string& path, const nlohmann::json& body) {
  // Each call opens a fresh client on the backend's port at 127.0.0.1.
  httplib::Client server("127.0.0.1", VANDRELLE_DEVBACKEND_PORT);
  const auto answer = server.Post(path, body.dump(), "application/json");
  // Anything but a 200 answer fails the calling step with the path and body, or with "no answer".
  ASSERT_TRUE(answer && answer->status == 200) << path << ": " << (answer ? answer->body : "no answer");
}

void TwoDeviceJourney::setOffline(const ProgramDevice& device, bool offline) {
  const std::string session = storedSessionId(device);
  // An empty id means the device has stored no session to take offline.
  ASSERT_NE("", session);
  callHook("/_dev/offline", {{"session", session}, {"offline", offline}});
}

void TwoDeviceJourney::failNextExchange() {
  // The backend is asked to answer the next GET of user_sync_state with 503.
  callHook("/_dev/fail", {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"status", 503}});
}

int TwoDeviceJourney::refusedRequests() {
  httplib::Client server("127.0.0.1", VANDRELLE_DEVBACKEND_PORT);
  const auto answer = server.Get("/_dev/offline");
  // The failure is non-fatal, and 0 is returned so the caller can carry on.
  if (!answer || answer->status != 200) {
    ADD_FAILURE() << "the server does not say what it refused";
    return 0;
  }
  return nlohmann::json::parse(answer->body)["refused"];
}

void TwoDeviceJourney::openSettingsOn(const ProgramDevice& device) {
  // startOn ends any program still running before starting this device's.
  startOn(device);
  const unsigned long window = waitForWindow();
  ASSERT_NE(0u, window) << programErrors();
  // The accessibility view is made once and kept across restarts, while input_ is always replaced
  // because each start has a new window.
  if (!accessible_) accessible_ = std::make_unique<AccessibleProgram>(VANDRELLE_APPLICATION_ID);
  input_ = std::make_unique<ProgramInput>(xServer_.display(), window);
  // The way to the page is not what the journeys prove: its buttons are
  // pressed through their actions, as the single-program test does.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->press("More"); }, 30s)) << programErrors();
  ASSERT_TRUE(pumpUntil([&] { return accessible_->press("Settings"); })) << programErrors();
  // "Dark Mode" showing is taken as the settings page having opened.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows("Dark Mode"); }, 10s)) << programErrors() << accessible_->outline();
  // The More page has faded out once its tiles are gone.
  ASSERT_TRUE(pumpUntil([&] { return !accessible_->shows("Import CSV"); })) << accessible_->outline();
}

// The titles are tried in array order and the first one shown wins; nullptr means none shows yet,
// such as while a run is in progress.
const char* TwoDeviceJourney::settledTitle() const {
  for (const char* title : kJourneySettledTitles)
    if (accessible_->shows(title)) return title;
  return nullptr;
}

void TwoDeviceJourney::tapStatusTile() {
  const char* title = nullptr;
  // The lambda stores the matching title, so it can be pressed after the wait.
  ASSERT_TRUE(pumpUntil([&] { return (title = settledTitle()) != nullptr; }, 30s))
      << programErrors() << accessible_->outline();
  // The tile is reached by the title it shows.
  ASSERT_NO_FATAL_FAILURE(pressWithKeys(title));
}

void TwoDeviceJourney::syncFromTheStatusTile() {
  // Only runs that end after the tap count, so the start's own run is taken out by the baseline.
  const std::size_t before = journeyEndedRuns(programErrors());
  ASSERT_NO_FATAL_FAILURE(tapStatusTile());
  // The wait needs a new ended run and also a settled title on the tile.
  ASSERT_TRUE(pumpUntil([&] { return journeyEndedRuns(programErrors()) > before && settledTitle(); }, 30s))
      << programErrors() << accessible_->outline();
}

void TwoDeviceJourney::syncRoundWithAFailedExchange(const ProgramDevice& device) {
  ASSERT_NO_FATAL_FAILURE(openSettingsOn(device));
  // The start's own run ends first, so that the refusal meets the tap's.
  ASSERT_TRUE(pumpUntil([&] { return journeyEndedRuns(programErrors()) > 0 && settledTitle(); }, 30s))
      << programErrors() << accessible_->outline();
  // The baseline of failed-exchange lines is taken before the hook is armed.
  const std::size_t before = journeyLineCount(programErrors(), kJourneyFailedExchangeLine);
  ASSERT_NO_FATAL_FAILURE(failNextExchange());
  ASSERT_NO_FATAL_FAILURE(tapStatusTile());
  // The tap's run must log a new failure line and leave the tile settled.
  ASSERT_TRUE(pumpUntil(
      [&] { return journeyLineCount(programErrors(), kJourneyFailedExchangeLine) > before && settledTitle(); }, 30s))
      << programErrors() << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(quit());
}

void TwoDeviceJourney::signInFromSettings(const std::string& user) {
  // Signing in should start a sync run, so the ended runs are counted first.
  const std::size_t before = journeyEndedRuns(programErrors());
  ASSERT_NO_FATAL_FAILURE(pressWithKeys("Sign In to Existing Account"));
  // "Forgot password?" appears only once the sign-in form is up.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows("Forgot password?"); }, 10s)) << accessible_->outline();
  ASSERT_NO_FATAL_FAILURE(typeInto("Email", kEmail));
  ASSERT_NO_FATAL_FAILURE(typeInto("Password", kPassword));
  // Return submits the form from the password field.
  input_->press(XK_Return);
  // running_ is the device whose program started last, so this checks the device being driven.
  ASSERT_TRUE(pumpUntil([&] { return storedSessionUser(running_.supportFolder()) == user; }, 20s))
      << programErrors() << accessible_->outline();
  ASSERT_TRUE(pumpUntil([&] { return journeyEndedRuns(programErrors()) > before; }, 30s))
      << programErrors() << accessible_->outline();
}

void TwoDeviceJourney::quit() {
  input_->close();
  ASSERT_TRUE(program_->waitForExit(20s)) << "the program did not end\n" << programErrors();
  // Dropping input_ closes the X connection once the program has ended.
  input_.reset();
}

void TwoDeviceJourney::syncRound(const ProgramDevice& device) {
  // The program on the device is opened, synced once from the tile, and then closed.
  ASSERT_NO_FATAL_FAILURE(openSettingsOn(device));
  ASSERT_NO_FATAL_FAILURE(syncFromTheStatusTile());
  ASSERT_NO_FATAL_FAILURE(quit());
}

std::vector<std::string> TwoDeviceJourney::storedDescriptions(const ProgramDevice& device) {
  SqliteFile store(device.supportFolder() / "vandrelle_drift.db");
  auto descriptions = store.column("SELECT description FROM transactions");
  // Sorting makes the comparison independent of row order.
  std::sort(descriptions.begin(), descriptions.end());
  return descriptions;
}

std::map<std::string, double> TwoDeviceJourney::storedBalances(const ProgramDevice& device) {
  SqliteFile store(device.supportFolder() / "vandrelle_drift.db");
  std::map<std::string, double> balances;
  // Each account id is followed by its own balance query, parsed with stod.
  for (const auto& id : store.column("SELECT id FROM accounts"))
    balances[id] = std::stod(store.text("SELECT balance FROM accounts WHERE id = '" + id + "'"));
  return balances;
}

void TwoDeviceJourney::expectBothHold(std::vector<std::string> descriptions,
                                      const std::map<std::string, double>& balances) {
  std::sort(descriptions.begin(), descriptions.end());
  // Both devices must match the same expectations, and each failure names the device as A or B.
  for (const auto* device : {&a_, &b_}) {
    const char* name = device == &a_ ? "A" : "B";
    EXPECT_EQ(descriptions, storedDescriptions(*device)) << name;
    EXPECT_EQ(balances, storedBalances(*device)) << name;
  }
}

}  // namespace vandrelle::testkit
