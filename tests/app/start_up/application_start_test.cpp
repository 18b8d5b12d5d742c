/*
 * Tests startApplication, which runs a chain of start-up steps and then puts a RootScope holding
 * either the VandrelleApp or a StartUpErrorPage into the window. Spy steps record their names in
 * log_ and can be told to throw. With them the tests check the step order, that catalogues are
 * built before the root shows and maintenance runs after it, and that a failure stops the chain
 * and prints an INIT ERROR line. Real steps from applicationStartUpSteps run against a closed
 * local port or a recording local server. They cover empty configuration, an unopenable database,
 * an unreachable backend, a failing maintenance and when requests leave relative to the first
 * frame. TearDown resets the storage, database, backend client and rate service singletons between
 * tests.
 */
#include "app/start_up/application_start.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/shell/app_shell.h"
#include "app/root_scope.h"
#include "app/screens/auth/lock_screen.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/preference_keys.h"
#include "app/start_up/stack_trace.h"
#include "app/start_up/start_up_error_page.h"
#include "platform/backend/backend_client.h"
#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"
#include "platform/http/request_hold.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

// The seven steps in the order start-up runs them before the root view. The failing-step test
// slices this list to predict how far the log gets.
constexpr const char* kAwaitedSteps[] = {"configuration", "preferences", "backend", "session",
                                         "database",      "normalize",   "rates"};

// A 127.0.0.1 port where nothing listens.
int closedPort() {
  // The address is value-initialised, so sin_port stays 0 and bind lets the kernel pick a free
  // port. getsockname reads that port back, and closing the socket leaves nothing listening on it.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  return ntohs(address.sin_port);
}

class ApplicationStartTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AppStorage::resetForTesting();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    RequestHold::release();  // a start whose root never drew leaves none held for the next test
    ExchangeRateService::resetForTesting();
    DatabaseService::resetDatabaseForTesting();
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
  }

  // Steps that only record that they ran; `failing` raises instead.
  StartUpSteps spySteps(const std::string& failing = "") {
    // Builds a void callable that logs its name and then throws "<name> failed" if it is the
    // failing step. The comparison is by text because failing is a std::string.
    auto step = [this, failing](const char* name) {
      return [this, failing, name] {
        log_.push_back(name);
        if (name == failing) throw std::runtime_error(std::string(name) + " failed");
      };
    };
    // Wraps the same callable in Task<void>::capture for the steps StartUpSteps awaits, so their
    // failures travel through the task. The failing-step test exercises this for preferences,
    // session, database and normalize.
    auto awaited = [step](const char* name) {
      return [run = step(name)] { return Task<void>::capture(run); };
    };
    // Catalogues and maintenance log a different word when they run on the wrong side of the root
    // appearing ("catalogues late", "maintenance early"). This makes the order test's exact
    // comparison catch timing mistakes too.
    return StartUpSteps{
        .checkConfiguration = step("configuration"),
        .loadPreferences = awaited("preferences"),
        .initializeBackend = step("backend"),
        .ensureSession = awaited("session"),
        .probeDatabase = awaited("database"),
        .normalizeAccountTypes = awaited("normalize"),
        .startRateRefresh = step("rates"),
        .buildCatalogues = [this](ProviderContainer&) { log_.push_back(rootShown() ? "catalogues late" : "catalogues"); },
        .runMaintenance = [this] { log_.push_back(rootShown() ? "maintenance" : "maintenance early"); },
    };
  }

  // Real steps against `backend`, the rate refresh and the maintenance
  // replaced by spies.
  StartUpSteps realSteps(BackendSettings backend) {
    StartUpSteps steps = applicationStartUpSteps(std::move(backend));
    // Only the rate refresh and maintenance are spied, so the error tests can assert that neither
    // ran while every other step does its real work.
    steps.startRateRefresh = [this] { log_.push_back("rates"); };
    steps.runMaintenance = [this] { log_.push_back("maintenance"); };
    return steps;
  }

  bool rootShown() { return window_->get_child() != nullptr; }

  // Runs start-up into the test window and waits for its root view.
  Gtk::Widget& start(StartUpSteps steps) {
    // A fixed default size gives the window, and the screenshot saved from it, the same geometry
    // on each run.
    window_->set_default_size(420, 860);
    window_->show();
    // startApplication returns before its steps finish and the root appears asynchronously, hence
    // the pumpUntil.
    startApplication(*window_, std::move(steps), {});
    EXPECT_TRUE(pumpUntil([&] { return rootShown(); }));
    // The window's child is a RootScope wrapping the real view. Returning that inner child lets
    // tests downcast it to VandrelleApp or StartUpErrorPage.
    auto* scope = dynamic_cast<RootScope*>(window_->get_child());
    if (!scope || !scope->get_child()) throw std::runtime_error("no root scope with a view");
    return *scope->get_child();
  }

  std::string errorText(Gtk::Widget& view) { return WidgetFinder::labelText(view, "start_up_error_text"); }

  testkit::TempDataHome home_;
  std::vector<std::string> log_;
};

TEST_F(ApplicationStartTest, RunsItsStepsInOrderThenShowsTheAppAndQueuesTheMaintenance) {
  Gtk::Widget& view = start(spySteps());
  // Nine entries are the seven steps plus catalogues and maintenance. Maintenance is queued to run
  // after the root shows, so the test waits for the count instead of checking at once.
  ASSERT_TRUE(pumpUntil([&] { return log_.size() == 9; }));
  std::vector<std::string> expected(std::begin(kAwaitedSteps), std::end(kAwaitedSteps));
  expected.push_back("catalogues");
  expected.push_back("maintenance");
  EXPECT_EQ(expected, log_);
  auto* app = dynamic_cast<VandrelleApp*>(&view);
  ASSERT_NE(nullptr, app);
  EXPECT_NE(nullptr, app->shell());
}

// The block at `block` is used, so the compiler keeps its allocation.
void keep(const char* block) { asm volatile("" : : "r"(block) : "memory"); }

// Checks that, after start-up and its maintenance, a 2 MiB block still gets its own mapping even
// after a 30 MiB mapped block was freed. glibc raises its mmap threshold when a mapped block is
// freed unless the threshold was set explicitly, so this passes only if it is fixed by then.
TEST_F(ApplicationStartTest, LargeBlocksAreMappedOnTheirOwnEvenAfterALargerOneWasFreed) {
  start(spySteps());
  ASSERT_TRUE(pumpUntil([&] { return log_.size() == 9; }));  // the maintenance ran
  {
    const auto document = std::make_unique<char[]>(30u << 20);  // as a store's sync document
    keep(document.get());
  }
  const auto mappedBefore = mallinfo2().hblkhd;
  // 2u << 20 is 2,097,152 bytes. hblkhd counts the bytes held in mapped regions, so it must grow
  // by at least that much.
  const auto rows = std::make_unique<char[]>(2u << 20);
  keep(rows.get());
  EXPECT_GE(mallinfo2().hblkhd, mappedBefore + (2u << 20))
      << "a 2 MiB block came from the heap, which keeps its pages once it is freed";
}

TEST_F(ApplicationStartTest, AFailingStepEndsStartUpOnTheErrorPageWithTheInitErrorLine) {
  // For step index i the log must hold exactly the first i + 1 names. For example, failing = 2
  // ("backend") expects configuration, preferences, backend.
  for (std::size_t failing = 0; failing < std::size(kAwaitedSteps); ++failing) {
    const std::string name = kAwaitedSteps[failing];
    log_.clear();
    // A fresh window is used each round, because rootShown looks at the window's child and the
    // previous round's root sits in the old window.
    window_ = std::make_unique<Gtk::Window>();
    testing::internal::CaptureStdout();
    Gtk::Widget& view = start(spySteps(name));
    // Pending events are drained before the captured stdout is read, so the error line printed
    // once the chain stops is included.
    testkit::pumpPending();
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> expected(std::begin(kAwaitedSteps), std::begin(kAwaitedSteps) + failing + 1);
    EXPECT_EQ(expected, log_) << name << ": nothing after it runs, neither catalogues nor maintenance";
    ASSERT_NE(nullptr, dynamic_cast<StartUpErrorPage*>(&view)) << name;
    // Spy exceptions are plain runtime_error, which carries no trace, so the page appends "(stack
    // trace unavailable)" instead of "#0 " frames.
    EXPECT_EQ(name + " failed\n(stack trace unavailable)", errorText(view));
    EXPECT_EQ("INIT ERROR: " + name + " failed\n(stack trace unavailable)\n", out);
  }
}

TEST_F(ApplicationStartTest, WithBothBackendSettingsEmptyNamesThemAndTouchesNoFile) {
  const auto support = home_.supportDirectory();
  std::filesystem::create_directories(support);
  // A stored dark theme lets the test prove later that the preference store was never loaded.
  std::ofstream(support / "preferences.json") << R"({"vandrel.theme_mode": "ThemeMode.dark"})";
  testing::internal::CaptureStdout();
  // Empty URL and key make the configuration check fail first, so no later step, rate refresh or
  // maintenance runs.
  Gtk::Widget& view = start(realSteps({"", ""}));
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string message =
      "Missing required Supabase configuration for release build: SUPABASE_URL, SUPABASE_ANON_KEY";
  ASSERT_NE(nullptr, dynamic_cast<StartUpErrorPage*>(&view));
  const std::string text = errorText(view);
  // rfind(prefix, 0) == 0 is a starts-with test. Here the message is followed by a trace beginning
  // with frame "#0 ".
  EXPECT_EQ(0u, text.rfind(message + "\n#0 ", 0)) << text;
  EXPECT_EQ(0u, out.rfind("INIT ERROR: " + message + "\n#0 ", 0)) << out;
  EXPECT_NE(std::string::npos, out.find(text)) << "the log carries the page's text";
  EXPECT_FALSE(std::filesystem::exists(support / "vandrelle_drift.db"));
  EXPECT_EQ(std::nullopt, AppStorage::getString("theme_mode")) << "the preference store was not loaded";
  EXPECT_TRUE(log_.empty());
  // Waits until the error text is actually drawn before saving the screenshot.
  ASSERT_TRUE(testkit::waitUntilOnScreen(WidgetFinder::requireByName(view, "start_up_error_text")));
  testkit::saveScreenshot(*window_, "start_up_error_page.png");
}

TEST_F(ApplicationStartTest, ADatabaseThatCannotBeOpenedShowsTheErrorAndStartsNeitherTimerNorMaintenance) {
  // A directory at the database path makes opening it fail. The configured anon key and a closed
  // port let configuration and the backend steps get that far.
  std::filesystem::create_directories(home_.supportDirectory() / "vandrelle_drift.db");  // a folder in its place
  testing::internal::CaptureStdout();
  Gtk::Widget& view = start(realSteps({"http://127.0.0.1:" + std::to_string(closedPort()), configuredBackend().anonKey}));
  testkit::pumpPending();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(nullptr, dynamic_cast<StartUpErrorPage*>(&view));
  EXPECT_EQ(0u, out.rfind("INIT ERROR: ", 0)) << out;
  EXPECT_NE(std::string::npos, out.find(errorText(view)));
  EXPECT_TRUE(log_.empty()) << "neither the rate refresh nor the maintenance ran";
}

TEST_F(ApplicationStartTest, WithTheBackendUnreachableTheShellAppearsAsUsual) {
  StartUpSteps steps = applicationStartUpSteps({"http://127.0.0.1:" + std::to_string(closedPort()),
                                                configuredBackend().anonKey});
  Gtk::Widget& view = start(std::move(steps));
  auto* app = dynamic_cast<VandrelleApp*>(&view);
  ASSERT_NE(nullptr, app) << WidgetFinder::labelText(view);
  ASSERT_NE(nullptr, app->shell());
  ASSERT_TRUE(testkit::waitUntilOnScreen(*app->shell()));
  EXPECT_NE(nullptr, WidgetFinder::findByName(*app->shell()->pageStack().get_visible_child(), "home_screen"));
  EXPECT_TRUE(std::filesystem::exists(home_.supportDirectory() / "vandrelle_drift.db"));
}

TEST_F(ApplicationStartTest, AMaintenanceWhoseSecondStepFailsWritesOneLogLineAndTheAppRuns) {
  // A transaction waiting for its holding link whose date no read can take:
  // the recurring engine has nothing to do, the link resolution fails.
  testkit::pumpWait(DatabaseService::database().run([](SqlSession& session) {
    session.execute(
        "INSERT INTO transactions (id, account_id, amount, date, description, category, is_income, currency, "
        "is_reconciled, tags, metadata) VALUES ('t1', 'a1', 5, 'someday', 'Gold', 'Investments', 0, 'EUR', 0, '', "
        "'{\"import_linked_holding_name\":\"gold\"}')");
  }));
  // Drops the open database so start-up's probe opens the file again, row included.
  DatabaseService::resetDatabaseForTesting();
  std::optional<Task<void>> maintenance;
  StartUpSteps steps = applicationStartUpSteps({"http://127.0.0.1:" + std::to_string(closedPort()),
                                                configuredBackend().anonKey});
  // The maintenance task is kept so the test can wait until it has finished before reading stderr.
  steps.runMaintenance = [&] { maintenance = DatabaseService::runBackgroundMaintenance(); };
  testing::internal::CaptureStderr();
  Gtk::Widget& view = start(std::move(steps));
  ASSERT_TRUE(pumpUntil([&] { return maintenance && maintenance->isReady(); }));
  const std::string captured = testing::internal::GetCapturedStderr();
  std::size_t lines = 0;
  // Counts occurrences by searching again from one past each match. Exactly one line means the
  // failure is logged once and not repeated.
  for (std::size_t at = captured.find("Background maintenance error: "); at != std::string::npos;
       at = captured.find("Background maintenance error: ", at + 1))
    ++lines;
  EXPECT_EQ(1u, lines) << captured;
  EXPECT_NE(std::string::npos, captured.find("someday")) << captured;
  EXPECT_NE(nullptr, dynamic_cast<VandrelleApp*>(&view)) << "nothing reaches the user";
}

// A local server standing in for the backend and every market service,
// answering Frankfurter's look-ups with `euroRates` and noting when each
// request arrived.
class RecordingServices {
 public:
  explicit RecordingServices(std::string euroRates) {
    // Each request is recorded with its arrival time under the mutex, because arrivals() is read
    // from the test while the handler records.
    server_.handle("/", [this, euroRates](const testkit::RecordedRequest& request) {
      {
        std::lock_guard lock(mutex_);
        arrivals_.push_back({std::chrono::steady_clock::now(), request.target});
      }
      testkit::CannedResponse answer;
      // Only /latest gets a body, based on EUR with the given rates. Every other path gets 404.
      if (request.path == "/latest") answer.body = R"({"base":"EUR","rates":)" + euroRates + "}";
      else answer.status = 404;
      return answer;
    });
    // Points every market host and the update host at this server for the object's lifetime, so no
    // request leaves the machine.
    for (const char* host : {"VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST", "VANDRELLE_COINGECKO_HOST",
                             "VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_UPDATE_HOST"})
      hosts_.emplace_back(std::make_unique<testkit::ScopedEnvironmentVariable>(host, server_.baseUrl()));
  }

  std::string baseUrl() const { return server_.baseUrl(); }
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }

 private:
  testkit::LocalHttpServer server_;
  std::vector<std::unique_ptr<testkit::ScopedEnvironmentVariable>> hosts_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> arrivals_;  // guarded by mutex_
};

// Rates two hours old are stale, so the home page's look-up would download
// them while the page is built; no request may leave before the first frame
// but the sign-in that a home without a session waits for, and the rates are
// downloaded once it is drawn, and read again.
TEST_F(ApplicationStartTest, NoRequestLeavesBeforeTheFirstFrameAndTheStaleRatesAreRefreshedAfterIt) {
  namespace keys = preference_keys;
  // Two runs: one with ensureSession replaced by a no-op, as if a session were stored, and one
  // with the real step, which signs in.
  struct Case {
    const char* name;
    bool signsIn;
  };
  for (const Case& c : {Case{"stored session", false}, Case{"a home without a session", true}}) {
    SCOPED_TRACE(c.name);
    // The stale cache is written through a live store, then the store is reset so start-up loads
    // it from disk as on a fresh launch.
    pumpWait(AppStorage::init());
    pumpWait(AppStorage::setAllPreferences(
        {{keys::kExchangeRatesCache, R"({"EUR":1.0,"USD":1.1})"},
         {keys::kExchangeRatesTimestamp, toIsoString(Clock::now() - std::chrono::hours(2))},
         {keys::kExchangeRatesBase, "EUR"}}));
    AppStorage::resetForTesting();
    // USD at 1.5 differs from the cached 1.1, so a re-download is visible in the provider and in
    // freshRates.
    RecordingServices services(R"({"USD":1.5})");
    StartUpSteps steps = applicationStartUpSteps({services.baseUrl(), configuredBackend().anonKey});
    if (!c.signsIn) steps.ensureSession = [] { return Task<void>::capture([] {}); };
    std::optional<std::chrono::steady_clock::time_point> firstFrame;
    window_ = std::make_unique<Gtk::Window>();
    // Connected with after = true so it runs after the default draw. It notes the time of the
    // first draw once the root is a child, and returning false lets drawing go on.
    window_->signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          if (!firstFrame && rootShown()) firstFrame = std::chrono::steady_clock::now();
          return false;
        },
        true);

    start(std::move(steps));
    auto& container = dynamic_cast<RootScope&>(*window_->get_child()).container();
    const ExchangeRates refreshed{{"EUR", 1.0}, {"USD", 1.5}};
    // Waits for both a first frame and the provider holding {EUR 1.0, USD 1.5}.
    ASSERT_TRUE(pumpUntil([&] {
      const auto& rates = container.read(exchangeRatesProvider("EUR"));
      return firstFrame && rates.hasValue() && rates.value() == refreshed;
    })) << "the rates shown are downloaded again after the first frame";

    const auto arrivals = services.arrivals();
    bool signedIn = false;
    // Only the first /auth/v1/ request may precede the first frame. Every other arrival must come
    // after it, and the stored-session run must have no sign-in at all.
    for (const auto& [at, target] : arrivals) {
      if (target.rfind("/auth/v1/", 0) == 0 && !signedIn) {
        signedIn = true;  // the sign-in start-up waits for
        continue;
      }
      EXPECT_TRUE(at > *firstFrame) << target << " arrived before the first frame";
    }
    EXPECT_EQ(c.signsIn, signedIn);
    EXPECT_EQ(refreshed, ExchangeRateService::freshRates("EUR"));
    // Cleanup is repeated inside the loop because the second run needs fresh singletons and
    // TearDown runs only once.
    window_.reset();
    ExchangeRateService::resetForTesting();
    DatabaseService::resetDatabaseForTesting();
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
  }
}

TEST_F(ApplicationStartTest, ClosingTheWindowTakesTheRootViewWithoutAWarning) {
  StartUpSteps steps = spySteps();
  steps.runMaintenance = [] {};  // the spy's asks the window, which is gone
  Gtk::Widget& view = start(std::move(steps));
  testkit::DestructionWatch watch(view);
  int criticals = 0;
  // Counts Gtk critical messages raised while the window is destroyed. The handler is removed
  // right after, so later messages go to the default handler again.
  const guint handler = g_log_set_handler(
      "Gtk", G_LOG_LEVEL_CRITICAL,
      [](const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<int*>(count); }, &criticals);
  window_.reset();
  g_log_remove_handler("Gtk", handler);
  EXPECT_EQ(0, criticals);
  EXPECT_TRUE(watch.destroyed());
}

}  // namespace
}  // namespace vandrelle
