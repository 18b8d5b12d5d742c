// The real program opened with a password-reset link, as the desktop opens it
// when the link is clicked in a mail program: the link reaches the backend
// client's listener and signs the program in as the link's user.
#include <gtest/gtest.h>

#include <string>

#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "embedding/app_entry_point.h"
#include "platform/backend/backend_client.h"
#include "platform/files/application_support.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {
namespace {

constexpr char kLinkUserEmail[] = "link@vandrelle.test";

class SignInLink : public RealProgram {
 protected:
  // Registers the user and asks for a reset link from the program's own data
  // folder, then signs out: the folder keeps the link's code verifier and no
  // session, as after "Forgot password?". Returns the user's id.
  std::string requestPasswordReset() {
    ScopedEnvironmentVariable dataHomeVariable("XDG_DATA_HOME", dataHome().string());
    setApplicationId(VANDRELLE_APPLICATION_ID);
    pumpWait(AppStorage::init());
    initializeBackendClient("http://127.0.0.1:" + std::to_string(VANDRELLE_DEVBACKEND_PORT),
                            VANDRELLE_DEVBACKEND_ANON_KEY);
    const auto signUp = pumpWait(AuthService::signUp(kLinkUserEmail, "Correct horse 1"));
    pumpWait(AuthService::signOut());
    pumpWait(AuthService::resetPassword(kLinkUserEmail));
    const bool written = pumpUntil([&] {
      const auto preferences = readFile(supportFolder() / "preferences.json");
      return preferences.find("-code-verifier") != std::string::npos &&
             preferences.find("-auth-token\"") == std::string::npos;
    });
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
    setApplicationId("");
    EXPECT_TRUE(written) << readFile(supportFolder() / "preferences.json");
    return signUp.user->id;
  }

  std::string mailedLink() {
    SqliteFile server(folder_.path() / "devbackend.db");
    return server.text(std::string("SELECT link FROM mailbox WHERE kind = 'recovery' AND email = '") +
                       kLinkUserEmail + "' ORDER BY id DESC LIMIT 1");
  }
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

}  // namespace
}  // namespace vandrelle::testkit
