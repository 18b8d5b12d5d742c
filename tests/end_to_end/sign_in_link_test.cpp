// The real program opened with a password-reset link, as the desktop opens it
// when the link is clicked in a mail program: the link reaches the backend
// client's listener and signs the program in as the link's user.
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "app/services/cloud/auth_service.h"
#include "embedding/app_entry_point.h"
#include "platform/files/application_support.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/end_to_end/engine_on_device.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {
namespace {

constexpr char kLinkUserEmail[] = "link@vandrelle.test";

// A program the desktop started: ended and reaped with the test.
struct LaunchedProgram {
  GPid pid = 0;
  LaunchedProgram() = default;
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;
  ~LaunchedProgram() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
};

class SignInLink : public RealProgram {
 protected:
  // Registers the user and asks for a reset link from the program's own data
  // folder, then signs out: the folder keeps the link's code verifier and no
  // session, as after "Forgot password?". Returns the user's id.
  std::string requestPasswordReset() {
    EngineOnDevice engine(dataHome());
    const auto signUp = pumpWait(AuthService::signUp(kLinkUserEmail, "Correct horse 1"));
    pumpWait(AuthService::signOut());
    pumpWait(AuthService::resetPassword(kLinkUserEmail));
    const bool written = pumpUntil([&] {
      const auto preferences = readFile(supportFolder() / "preferences.json");
      return preferences.find("-code-verifier") != std::string::npos &&
             preferences.find("-auth-token\"") == std::string::npos;
    });
    EXPECT_TRUE(written) << readFile(supportFolder() / "preferences.json");
    return signUp.user->id;
  }

  // The desktop entry as `cmake --install` lays it out, in a prefix whose
  // program is the copy of the host beside this test; the desktop's lookup
  // sees that prefix and no user defaults.
  void installDesktopEntry() {
    const auto prefix = folder_.path() / "prefix";
    const std::string install = std::string(VANDRELLE_CMAKE_COMMAND) + " --install '" + VANDRELLE_BUILD_TREE +
                                "' --prefix '" + prefix.string() + "' --component desktop >/dev/null";
    ASSERT_EQ(0, std::system(install.c_str()));
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_symlink(executableDirectory() / "vandrelle", prefix / "bin" / "vandrelle");
    desktopFolders_.emplace_back("XDG_DATA_DIRS", (prefix / "share").string() + ":/usr/local/share:/usr/share");
    desktopFolders_.emplace_back("XDG_CONFIG_HOME", (folder_.path() / "config").string());
  }

  // Opens `link` as a mail program's click does: with the application the
  // desktop finds for the link's scheme, in the fixture's environment.
  void openThroughTheDesktop(const std::string& link, LaunchedProgram& launched) {
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme("vandrelle");
    ASSERT_NE(nullptr, handler) << "the desktop knows no application for vandrelle: links";
    GAppLaunchContext* context = g_app_launch_context_new();
    for (const auto& [name, value] : programEnvironment({}))
      g_app_launch_context_setenv(context, name.c_str(), value.c_str());
    GList uris = {const_cast<char*>(link.c_str()), nullptr, nullptr};
    const int errors = ::open((folder_.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    GError* error = nullptr;
    const bool started = g_desktop_app_info_launch_uris_as_manager_with_fds(
        G_DESKTOP_APP_INFO(handler), &uris, context, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
        +[](GDesktopAppInfo*, GPid pid, gpointer data) { static_cast<LaunchedProgram*>(data)->pid = pid; }, &launched,
        -1, -1, errors, &error);
    ::close(errors);
    g_object_unref(context);
    g_object_unref(handler);
    ASSERT_TRUE(started) << error->message;
  }

  std::string mailedLink() {
    SqliteFile server(folder_.path() / "devbackend.db");
    return server.text(std::string("SELECT link FROM mailbox WHERE kind = 'recovery' AND email = '") +
                       kLinkUserEmail + "' ORDER BY id DESC LIMIT 1");
  }

  std::deque<ScopedEnvironmentVariable> desktopFolders_;
};

TEST_F(SignInLink, AResetLinkOnTheCommandLineSignsTheProgramInAsTheLinksUser) {
  const std::string user = requestPasswordReset();
  const std::string link = mailedLink();
  ASSERT_TRUE(link.starts_with("vandrelle://auth-callback?code=")) << link;

  start({}, {link});
  ASSERT_NE(0u, waitForWindow()) << programErrors();
  EXPECT_TRUE(pumpUntil([&] { return storedSessionUser(supportFolder()) == user; }, std::chrono::seconds(30)))
      << programErrors() << readFile(supportFolder() / "preferences.json");
  // The verifier is spent with the code.
  EXPECT_TRUE(pumpUntil([&] {
    return readFile(supportFolder() / "preferences.json").find("-code-verifier") == std::string::npos;
  })) << readFile(supportFolder() / "preferences.json");
  EXPECT_EQ(std::string::npos, programErrors().find("incoming link")) << programErrors();
}

TEST_F(SignInLink, AResetLinkOpenedThroughTheDesktopEntryStartsTheProgramSignedInAsTheLinksUser) {
  const std::string user = requestPasswordReset();
  const std::string link = mailedLink();
  installDesktopEntry();
  LaunchedProgram launched;
  openThroughTheDesktop(link, launched);
  ASSERT_GT(launched.pid, 0);

  EXPECT_TRUE(pumpUntil([&] { return storedSessionUser(supportFolder()) == user; }, std::chrono::seconds(30)))
      << programErrors() << readFile(supportFolder() / "preferences.json");
  EXPECT_EQ(1u, hostWindows(launched.pid).size()) << programErrors();
  EXPECT_EQ(std::string::npos, programErrors().find("incoming link")) << programErrors();
}

}  // namespace
}  // namespace vandrelle::testkit
