/*
 * Drives the cloud-sync block of the settings screen against the fixture's test backend. It checks
 * which tiles each session state shows, pausing, manual sync outcomes, a missing cloud schema,
 * sign-out, account securing and screenshots. begin() puts the auth service into a chosen session,
 * and showSection builds a new section into the world's window. Tiles are looked up by widget
 * name, and their title, subtitle and icon are read from named children. The backend is steered
 * through server_->call to /_dev paths and through arm(), and clearRequests and requestsTo let a
 * test count the traffic. Sync and auth finish asynchronously, so results are awaited by pumping
 * the main loop until they hold.
 */
#include "app/screens/settings/cloud_sync_section.h"

#include <gtkmm/switch.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/screens/settings/sync_status_texts.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/backend/backend_client.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

// notConnected also resets the backend client. none only signs out and keeps the client.
enum class Session { notConnected, none, anonymous, registered, registeredWithoutEmail };

class CloudSyncSectionTest : public testkit::MfaScreenTest {
 protected:
  // Builds a new section on each call, replacing the pointer held in section_, so the tiles
  // reflect the session at that moment.
  CloudSyncSection& showSection() {
    section_ = Gtk::manage(new CloudSyncSection(world_.context()));
    world_.show(*section_);
    EXPECT_TRUE(testkit::waitUntilOnScreen(*section_));
    return *section_;
  }
  // Returns null when no widget has that name. The tile-count check relies on this, and titleOf
  // dereferences the result, so callers make sure the tile exists first.
  Gtk::Widget* tile(const std::string& name) { return WidgetFinder::findByName(*section_, name); }
  std::string titleOf(const std::string& name) { return WidgetFinder::labelText(*tile(name), "tile_title"); }
  std::string subtitleOf(const std::string& name) { return WidgetFinder::labelText(*tile(name), "tile_subtitle"); }
  // Reads the tile icon's code point. The cast to a reference throws std::bad_cast if the named
  // child is not an IconBadge.
  std::uint32_t iconOf(const std::string& name) {
    return dynamic_cast<IconBadge&>(WidgetFinder::requireByName(*tile(name), "tile_icon")).codePoint();
  }
  // A tile may appear only after the session settles, so its presence is checked before its title
  // is read.
  bool waitForTitle(const std::string& name, const std::string& title) {
    return pumpUntil([&] { return tile(name) && titleOf(name) == title; });
  }
  void tap(const std::string& name) { WidgetFinder::activate(WidgetFinder::requireByName(*section_, name)); }
  // Presses a button of the top route once it is on screen.
  void press(const std::string& name) {
    Gtk::Widget& button = WidgetFinder::requireByName(top(), name);
    ASSERT_TRUE(testkit::waitUntilOnScreen(button)) << name;
    WidgetFinder::click(button);
  }
  // The shown snack bar once it says `message`.
  std::optional<SnackBar> waitForSnackBar(const std::string& message) {
    SnackBarHost& host = world_.context().snackBarHost();
    // Returns nullopt if no matching message appears in time. Otherwise it returns the host's
    // current snack bar, so the test can check its tone and style.
    if (!pumpUntil([&] { return host.current() && host.current()->message == message; })) return std::nullopt;
    return host.current();
  }
  // Makes the dev server fail POSTs to /rest/v1/<table> with status 503 and the given message,
  // with passes set to 0. The tests then expect a generic sentence in the UI, never this message.
  void failNextUpsertOf(const std::string& table, const std::string& message) const {
    server_->call("POST", "/_dev/fail-later",
                  {{"method", "POST"},
                   {"path", "/rest/v1/" + table},
                   {"passes", 0},
                   {"status", 503},
                   {"body", {{"message", message}}}});
  }

  void begin(Session session) {
    // Always signs out first, so every case starts from no session. For notConnected the function
    // returns right after resetting the client, and Session::none stops after the sign-out.
    pumpWait(AuthService::signOut());
    if (session == Session::notConnected) return BackendClient::resetForTesting();
    if (session == Session::anonymous) pumpWait(AuthService::ensureInitialized());
    if (session == Session::registered) registerUser("ada@example.com");
    if (session == Session::registeredWithoutEmail) registerWithoutEmail();
  }

  // An account that is no longer anonymous but has no e-mail address (as one
  // made with a phone number): the server's row is changed under the
  // anonymous session, which a refresh then brings to the app.
  void registerWithoutEmail() {
    pumpWait(AuthService::ensureInitialized());
    const std::string id = AuthService::currentUser()->id;
    testkit::SqliteFile(server_->dataFile()).exec("UPDATE users SET is_anonymous = 0 WHERE id = '" + id + "'");
    pumpWait(AuthService::refreshSession());
  }

  // The local store's full-state document without the moment it was written.
  static nlohmann::json storeDocument() {
    // Removes exportedAt, so two exports taken at different moments compare equal when nothing
    // else changed.
    auto document = nlohmann::json::parse(pumpWait(DatabaseService::exportToJson()));
    document.erase("exportedAt");
    return document;
  }

  CloudSyncSection* section_ = nullptr;  // managed by the world's window
};

struct TileCase {
  const char* label;
  Session session;
  std::vector<std::pair<const char*, const char*>> titles;  // tile name, title
  // Null when the case makes no check on the linked tile's subtitle.
  const char* accountSubtitle;                               // of "cloud_account_linked", when shown
};

TEST_F(CloudSyncSectionTest, ShowsTheTilesOfTheSessionState) {
  // titles lists exactly the tiles expected to be shown. For example, "no session" expects 1 of
  // the 6 names in allTiles.
  const std::vector<TileCase> cases = {
      {"no session", Session::none, {{"cloud_enable_sync", "Enable Cloud Sync"}}, nullptr},
      {"anonymous", Session::anonymous,
       {{"cloud_secure_account", "Secure This Account"},
        {"cloud_sign_in", "Sign In to Existing Account"},
        {"cloud_pause", "Sync Active"},
        {"cloud_status", "Sync waiting"}},
       nullptr},
      {"registered", Session::registered,
       {{"cloud_account_linked", "Account Linked"}, {"cloud_pause", "Sync Active"}, {"cloud_status", "Sync waiting"}},
       "ada@example.com (Tap to sign out)"},
      {"registered without an e-mail", Session::registeredWithoutEmail,
       {{"cloud_account_linked", "Account Linked"}, {"cloud_pause", "Sync Active"}, {"cloud_status", "Sync waiting"}},
       "Logged in (Tap to sign out)"},
      // Last: without a backend client the session cannot come back.
      {"backend not connected", Session::notConnected, {{"cloud_enable_sync", "Enable Cloud Sync"}}, nullptr},
  };
  const std::vector<const char*> allTiles = {"cloud_enable_sync", "cloud_secure_account", "cloud_sign_in",
                                             "cloud_account_linked", "cloud_pause", "cloud_status"};
  for (const auto& c : cases) {
    begin(c.session);
    showSection();
    for (const auto& [name, title] : c.titles) {
      ASSERT_TRUE(waitForTitle(name, title)) << c.label << ": " << name;
      // The accessible name must equal the visible title.
      EXPECT_EQ(title, tile(name)->get_accessible()->get_name()) << c.label << ": " << name;
    }
    int shown = 0;
    // Adds 1 for each of the six names present. A total that is higher than the expected list
    // means an extra tile is showing.
    for (const char* name : allTiles) shown += tile(name) != nullptr;
    EXPECT_EQ(static_cast<int>(c.titles.size()), shown) << c.label;
    if (c.accountSubtitle) {
      EXPECT_EQ(c.accountSubtitle, subtitleOf("cloud_account_linked")) << c.label;
    }
  }
}

TEST_F(CloudSyncSectionTest, PausingFlipsTheTileAndThePreferenceAndTheNextRunSendsNothing) {
  // Pauses through a tap on the tile, then checks the title, subtitle, icon, the switch being off
  // and the stored preference "true".
  registerUser();
  showSection();
  EXPECT_EQ(CloudSyncSection::kCloudDoneIcon, iconOf("cloud_pause"));
  tap("cloud_pause");
  ASSERT_TRUE(waitForTitle("cloud_pause", "Sync Paused"));
  EXPECT_EQ("Background syncing is temporarily paused", subtitleOf("cloud_pause"));
  EXPECT_EQ(CloudSyncSection::kCloudOffIcon, iconOf("cloud_pause"));
  EXPECT_FALSE(dynamic_cast<Gtk::Switch&>(WidgetFinder::requireByName(*section_, "cloud_pause_switch")).get_active());
  ASSERT_TRUE(pumpUntil([] { return AppStorage::getString(preference_keys::kSyncPaused) == "true"; }));

  // Requests are cleared first, so the count below covers only the paused run.
  clearRequests();
  pumpWait(SyncService::performSync());
  EXPECT_TRUE(waitForTitle("cloud_status", "Sync paused"));
  tap("cloud_status");
  EXPECT_TRUE(waitForSnackBar(CloudSyncSection::kSyncPausedText)) << "a paused tap claims no completed sync";
  // No GET or POST to REST paths may happen while sync is paused.
  EXPECT_EQ(0, requestsTo("GET", "/rest/") + requestsTo("POST", "/rest/"));

  // Resumes through the switch itself rather than the tile, covering the second way to toggle.
  WidgetFinder::activate(WidgetFinder::requireByName(*section_, "cloud_pause_switch"));
  ASSERT_TRUE(waitForTitle("cloud_pause", "Sync Active"));
  EXPECT_EQ("Your data is securely syncing in the background", subtitleOf("cloud_pause"));
  EXPECT_EQ(CloudSyncSection::kCloudDoneIcon, iconOf("cloud_pause"));
  EXPECT_TRUE(dynamic_cast<Gtk::Switch&>(WidgetFinder::requireByName(*section_, "cloud_pause_switch")).get_active());
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(preference_keys::kSyncPaused) == "false"; }));
}

TEST_F(CloudSyncSectionTest, AManualSyncTellsItsOutcome) {
  registerUser();
  showSection();
  tap("cloud_status");
  // First a successful run: a floating snack bar in the done tone, and the status title changes.
  const auto done = waitForSnackBar(kSyncCompletedText);
  ASSERT_TRUE(done);
  EXPECT_EQ(SnackBarTone::done, done->tone);
  EXPECT_EQ(SnackBarStyle::floating, done->style);
  EXPECT_TRUE(waitForTitle("cloud_status", "Last sync completed"));

  world_.context().snackBarHost().dismissCurrent();
  // Seeds an account so the next run has local data to send, then makes both upserts fail.
  world_.seedAccount(testkit::ScreenWorld::account("a"));
  failNextUpsertOf("user_sync_state", "sync row refused");
  failNextUpsertOf("accounts", "accounts refused");
  tap("cloud_status");
  // The failure text is the prefix plus a generic sentence. The server's "refused" messages do not
  // appear.
  const auto failed = waitForSnackBar(std::string(CloudSyncSection::kSyncFailedPrefix) +
                                      "The cloud service is having trouble. Please try again later.");
  ASSERT_TRUE(failed);
  EXPECT_EQ(SnackBarTone::failed, failed->tone);
  EXPECT_TRUE(waitForTitle("cloud_status", "Sync issue detected"));
  // The subtitle ends with a middle dot and the same generic sentence.
  EXPECT_TRUE(subtitleOf("cloud_status").ends_with("\u00B7 The cloud service is having trouble. Please try again later."))
      << subtitleOf("cloud_status");

  // A paused run only reports the pause, so the message repeats the failure.
  world_.context().snackBarHost().dismissCurrent();
  // Pauses, then taps status: the snack bar repeats the earlier failure message and the title
  // shows the pause.
  tap("cloud_pause");
  ASSERT_TRUE(pumpUntil([] { return AppStorage::getString(preference_keys::kSyncPaused) == "true"; }));
  tap("cloud_status");
  EXPECT_TRUE(waitForSnackBar(failed->message));
  EXPECT_TRUE(waitForTitle("cloud_status", "Sync paused"));
}

TEST_F(CloudSyncSectionTest, ARunningSyncShowsSyncingNowThenItsEnd) {
  registerUser();
  // Delays the GET of user_sync_state by 1500 ms, long enough to observe the "Syncing now" title
  // and the sync icon before the run ends.
  arm("hold", {{"method", "GET"}, {"path", "/rest/v1/user_sync_state"}, {"milliseconds", 1500}});
  showSection();
  tap("cloud_status");
  ASSERT_TRUE(waitForTitle("cloud_status", "Syncing now"));
  EXPECT_EQ(CloudSyncSection::kSyncIcon, iconOf("cloud_status"));
  ASSERT_TRUE(waitForTitle("cloud_status", "Last sync completed"));
  EXPECT_EQ(CloudSyncSection::kCloudIcon, iconOf("cloud_status"));
}

TEST_F(CloudSyncSectionTest, AServerDownAtTheProbeShowsNothing) {
  registerUser();
  showSection();
  // With the server stopped before the tap, pumping for 1.5 s must produce no snack bar and leave
  // the title at "Sync waiting". The server is restarted before the test ends.
  server_->stop();
  tap("cloud_status");
  testkit::pumpFor(std::chrono::milliseconds(1500));
  EXPECT_FALSE(world_.context().snackBarHost().current().has_value());
  EXPECT_EQ("Sync waiting", titleOf("cloud_status"));
  server_->restart();
}

TEST_F(CloudSyncSectionTest, MissingTablesGiveTheMigrationMessageAndNoRequestOnTheNextTap) {
  registerUser();
  // Marks user_sync_state as missing on the server, so the first run fails with the schema
  // message.
  server_->call("POST", "/_dev/missing-table", {{"table", "user_sync_state"}, {"missing", true}});
  showSection();
  tap("cloud_status");
  ASSERT_TRUE(waitForSnackBar("Sync failed: Cloud schema not available"));
  ASSERT_TRUE(waitForTitle("cloud_status", "Cloud schema missing"));
  EXPECT_EQ(CloudSyncSection::kCloudOffIcon, iconOf("cloud_status"));

  world_.context().snackBarHost().dismissCurrent();
  // After the first failure, a second tap shows kSchemaMissing in the failed tone and sends no
  // request at all.
  clearRequests();
  tap("cloud_status");
  const auto hint = waitForSnackBar(CloudSyncSection::kSchemaMissing);
  ASSERT_TRUE(hint);
  EXPECT_EQ(SnackBarTone::failed, hint->tone);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CloudSyncSectionTest, SigningOutAsksFirstAndThenOffersCloudSyncAgain) {
  registerUser();
  world_.seedAccount(testkit::ScreenWorld::account("a"));
  // Syncs before taking the snapshot, so the store already holds sync-state keys when it is
  // compared after sign-out.
  pumpWait(SyncService::performSync());
  const auto before = storeDocument();
  showSection();
  // The first pass cancels and the linked tile must stay. The second confirms through the button
  // named confirmation_delete, whose label reads "Sign Out".
  for (const bool confirm : {false, true}) {
    tap("cloud_account_linked");
    ASSERT_TRUE(waitForLabel("confirmation_title", "Sign Out"));
    EXPECT_EQ(CloudSyncSection::kSignOutText, textOf("confirmation_message"));
    EXPECT_EQ("Sign Out", WidgetFinder::labelText(top(), "confirmation_delete"));
    press(confirm ? "confirmation_delete" : "confirmation_cancel");
    // A modal depth of 0 means the confirmation has closed after either choice.
    ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
    if (!confirm) {
      EXPECT_TRUE(waitForTitle("cloud_account_linked", "Account Linked"));
    }
  }
  EXPECT_TRUE(waitForTitle("cloud_enable_sync", "Enable Cloud Sync"));
  // The local store is left as it was, sync-state keys included.
  EXPECT_EQ(before, storeDocument());
}

// Sign-out ends the session here first; a backend that then fails is told
// as a sentence, its own words staying out of it.
TEST_F(CloudSyncSectionTest, ASignOutTheBackendFailsStillEndsHereAndSaysSo) {
  registerUser();
  showSection();
  // The logout call fails with 500 and its own message. The snack bar must use
  // kSignedOutLocallyPrefix and the generic sentence without that message, and the enable tile
  // must return.
  arm("fail", {{"method", "POST"},
               {"path", "/auth/v1/logout"},
               {"status", 500},
               {"body", {{"code", "unexpected_failure"}, {"message", "db-7 is down"}}}});
  tap("cloud_account_linked");
  ASSERT_TRUE(waitForLabel("confirmation_title", "Sign Out"));
  press("confirmation_delete");
  const auto said = waitForSnackBar(std::string(CloudSyncSection::kSignedOutLocallyPrefix) +
                                    "The cloud service is having trouble. Please try again later.");
  // Prints the current message, or "no snack bar", to explain a failed wait.
  ASSERT_TRUE(said) << (world_.context().snackBarHost().current() ? world_.context().snackBarHost().current()->message
                                                                  : std::string("no snack bar"));
  EXPECT_EQ(SnackBarTone::failed, said->tone);
  EXPECT_TRUE(waitForTitle("cloud_enable_sync", "Enable Cloud Sync"));
}

TEST_F(CloudSyncSectionTest, TheSignInTilesOpenTheSignInPage) {
  for (const char* name : {"cloud_enable_sync", "cloud_sign_in"}) {
    // With no session the enable tile shows. For the second name an anonymous session is set up
    // first, so the sign-in tile exists. Both open the page showing "Welcome back", and
    // back_button closes it.
    if (std::string(name) == "cloud_sign_in") pumpWait(AuthService::ensureInitialized());
    showSection();
    ASSERT_TRUE(pumpUntil([&] { return tile(name) != nullptr; })) << name;
    tap(name);
    ASSERT_TRUE(waitForLabel("auth_subtitle", "Welcome back")) << name;
    press("back_button");
    ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; })) << name;
  }
}

TEST_F(CloudSyncSectionTest, SecuringTheAnonymousAccountLinksIt) {
  // Starts an anonymous session, fills in the upgrade route's e-mail and password fields and
  // presses secure. The result must be a done-toned kSecured snack bar and the linked tile.
  pumpWait(AuthService::ensureInitialized());
  showSection();
  tap("cloud_secure_account");
  ASSERT_TRUE(waitForLabel("upgrade_account_title", "Link Account"));
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_email")).setText("ada@example.com");
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(top(), "upgrade_password")).setText("Secret12");
  press("upgrade_account_secure");
  const auto secured = waitForSnackBar(CloudSyncSection::kSecured);
  ASSERT_TRUE(secured);
  EXPECT_EQ(SnackBarTone::done, secured->tone);
  EXPECT_TRUE(waitForTitle("cloud_account_linked", "Account Linked"));
}

// Screenshots of the block in both themes, narrow and wide, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
TEST_F(CloudSyncSectionTest, Screenshots) {
  // The themes are listed as functions returning a ThemeData, paired with file-name parts. The
  // widths are the default as "narrow" and 1100 as "wide".
  const std::pair<const ThemeData* (*)(), const char*> themes[] = {
      {[] { return &AppTheme::lightTheme(); }, "light"}, {[] { return &AppTheme::darkTheme(); }, "dark"}};
  const std::pair<int, const char*> widths[] = {{testkit::ScreenWorld::kDefaultWidth, "narrow"}, {1100, "wide"}};
  // Builds a new section for each width and theme so it is made under the applied theme, waits for
  // the next frame, and requires the saved PNG to be non-empty. `state` names the file.
  const auto shoot = [&](const std::string& state) {
    for (const auto& [width, size] : widths) {
      for (const auto& [theme, name] : themes) {
        ThemeHost::instance().apply(*theme());
        section_ = Gtk::manage(new CloudSyncSection(world_.context()));
        world_.show(*section_, width);
        ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
        const std::string file = "cloud_sync_" + state + "_" + size + "_" + name + ".png";
        EXPECT_GT(std::filesystem::file_size(testkit::saveScreenshot(world_.window(), file)), 0u) << file;
      }
    }
  };
  pumpWait(AuthService::ensureInitialized());
  shoot("anonymous");

  begin(Session::registered);
  world_.seedAccount(testkit::ScreenWorld::account("a"));
  pumpWait(SyncService::performSync());
  shoot("synced");

  // Another device added an account while this one added its own: a merge.
  auto other = nlohmann::json::parse(pumpWait(DatabaseService::exportToJson()));
  // Copies the first exported account, which exists because account "a" was seeded and synced
  // above, under a new id and name. The copy is written as the server's sync row.
  auto otherAccount = other["accounts"].at(0);
  otherAccount["id"] = "from-another-device";
  otherAccount["name"] = "Opened elsewhere";
  other["accounts"].push_back(otherAccount);
  pumpWait(BackendClient::rest().upsert("user_sync_state",
                                        {{"user_id", AuthService::currentUser().value().id},
                                         {"payload", other.dump()},
                                         {"payload_hash", "0ther001"},
                                         {"updated_at", "2024-01-01T00:00:00.000"}},
                                        {"user_id"}));
  // Adds a local account "m" so both sides have changed, and the run must then report
  // mergedChanges.
  world_.seedAccount(testkit::ScreenWorld::account("m"));
  pumpWait(SyncService::performSync());
  ASSERT_TRUE(SyncService::status().mergedChanges);
  shoot("merged");

  // Reproduces the failed-run state of the manual sync test, with account "b" as new local data.
  failNextUpsertOf("user_sync_state", "sync row refused");
  failNextUpsertOf("accounts", "accounts refused");
  world_.seedAccount(testkit::ScreenWorld::account("b"));
  pumpWait(SyncService::performSync());
  shoot("failed");
}

}  // namespace
}  // namespace vandrelle
