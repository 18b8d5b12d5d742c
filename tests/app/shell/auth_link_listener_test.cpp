/*
 * Tests the auth link listener: an "open" message carrying a link, sent on the GTK application
 * channel of an embedding messenger, signs in with the code the link holds, or is answered with an
 * error when the link has none. SetUp prepares storage, points the backend client at a local dev
 * backend that asks for email confirmation, and registers the listener on the messenger's table;
 * TearDown resets the backend client and storage.
 */
#include "app/shell/auth_link_listener.h"

#include <gtest/gtest.h>

#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "embedding/gtk_application_plugin.h"
#include "embedding/messenger.h"
#include "platform/backend/backend_client.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class AuthLinkListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pumpWait(AppStorage::init());
    initializeBackendClient(server_.url(), testkit::TestDevBackend::kAnonKey);
    listenForAuthLinks(messenger_.table());
  }
  void TearDown() override {
    BackendClient::resetForTesting();
    AppStorage::resetForTesting();
  }

  VandrelleReply open(const std::string& link) {
    return messenger_.invoke(VANDRELLE_GTK_APPLICATION_CHANNEL, "open", link.c_str());
  }

  testkit::TempDataHome home_;
  // With confirmEmail, sign-up leaves the user signed out until the mailed link is opened.
  testkit::TestDevBackend server_{3600, /*confirmEmail=*/true};
  embedding::Messenger messenger_;
};

TEST_F(AuthLinkListenerTest, AConfirmationLinkOpenedByTheDesktopSignsIn) {
  const auto signUp = pumpWait(AuthService::signUp("link@example.com", "correct horse"));
  ASSERT_FALSE(AuthService::isLoggedIn());
  const std::string link = server_.call("GET", "/_dev/mailbox").back()["link"];
  auto reply = open(link);
  EXPECT_EQ(VANDRELLE_REPLY_SUCCESS, reply.status);
  vandrelle_reply_clear(&reply);
  // Sign-in may finish after the reply, so the loop is pumped until it has.
  ASSERT_TRUE(pumpUntil([] { return AuthService::isLoggedIn(); }));
  EXPECT_EQ(signUp.user->id, AuthService::currentUser()->id);
}

TEST_F(AuthLinkListenerTest, ALinkWithoutACodeIsRefused) {
  auto reply = open("vandrelle://auth-callback?error=access_denied");
  EXPECT_EQ(VANDRELLE_REPLY_ERROR, reply.status);
  EXPECT_STREQ("The link carries no sign-in code", reply.value);
  vandrelle_reply_clear(&reply);
}

}  // namespace
}  // namespace vandrelle
