/*
 * Checks the reading and writing of backend auth JSON. A stored session must read back equal to
 * itself. User objects of the wrong shape must be refused with std::invalid_argument, both alone
 * and inside a session answer.
 */
#include "platform/backend/auth_json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vandrelle {
namespace {

// Wraps a user object in the fields of a session answer, so each user case can also be tried
// through authSessionFromJson.
nlohmann::json sessionAnswer(nlohmann::json user) {
  return {{"access_token", "a.b.c"}, {"refresh_token", "r1"}, {"expires_at", 1767225600}, {"user", std::move(user)}};
}

TEST(AuthJson, AStoredSessionReadsBackToTheSameSession) {
  const auto session = authSessionFromJson(sessionAnswer(
      {{"id", "u1"},
       {"email", "alice@example.com"},
       {"is_anonymous", true},
       {"factors", {{{"id", "f1"}, {"factor_type", "totp"}, {"status", "verified"}, {"created_at", "x"}}}}}));
  EXPECT_TRUE(session.user.isAnonymous);
  ASSERT_EQ(1u, session.user.factors.size());
  // Writing the session and reading it back must give an equal session, factors and anonymous flag
  // included.
  EXPECT_EQ(session, authSessionFromJson(authSessionToJson(session)));
}

struct AuthUserCase {
  const char* label;
  nlohmann::json user;
  bool readable;
  // Refused cases leave anonymous at false, because it is read only when readable is true.
  bool anonymous = false;
};

TEST(AuthJson, AUserAnswerOfTheWrongShapeIsRefusedAsInvalid) {
  // is_anonymous may be missing, null or a boolean, and the first two read as false. Any other
  // flag type is refused, as are a missing or non-text id, a non-object user and a factor without
  // an id.
  const AuthUserCase cases[] = {
      {"no flag", {{"id", "u1"}}, true, false},
      {"a null flag", {{"id", "u1"}, {"is_anonymous", nullptr}}, true, false},
      {"a false flag", {{"id", "u1"}, {"is_anonymous", false}}, true, false},
      {"a text flag", {{"id", "u1"}, {"is_anonymous", "yes"}}, false},
      {"a number flag", {{"id", "u1"}, {"is_anonymous", 1}}, false},
      {"an object flag", {{"id", "u1"}, {"is_anonymous", nlohmann::json::object()}}, false},
      {"no id", {{"email", "a@b.c"}}, false},
      {"a number id", {{"id", 5}}, false},
      {"not an object", nlohmann::json::array({1}), false},
      {"a factor without id", {{"id", "u1"}, {"factors", {{{"status", "verified"}}}}}, false},
  };
  for (const auto& c : cases) {
    if (c.readable) {
      EXPECT_EQ(c.anonymous, authUserFromJson(c.user).isAnonymous) << c.label;
    } else {
      EXPECT_THROW(authUserFromJson(c.user), std::invalid_argument) << c.label;
      // A bad user must also make the whole session answer fail, not just the user read.
      EXPECT_THROW(authSessionFromJson(sessionAnswer(c.user)), std::invalid_argument) << c.label;
    }
  }
}

}  // namespace
}  // namespace vandrelle
