/*
 * Implements the /auth/v1 routes over the store: each route parses its JSON body, runs its work in
 * one store transaction and answers the JSON returned, while guarded turns a thrown ApiFailure
 * into the refusal. Mailed codes live hashed in flow_states until a PKCE grant redeems them, and
 * password guesses pass the attempt limits before users is read.
 */
#include "tools/devbackend/auth_routes.h"

#include "platform/backend/pkce.h"
#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/mailbox.h"
#include "tools/devbackend/session_issuer.h"

namespace vandrelle::devbackend {
namespace {

constexpr std::size_t kShortestPassword = 6;
// The kind under which failed password grants are counted, keyed by the e-mail address exactly as
// sent.
constexpr char kPasswordGuesses[] = "password";
constexpr std::int64_t kFlowStateSeconds = 600;

std::string checkedEmail(const nlohmann::json& body) {
  const auto email = textMember(body, "email");
  // Refused only when missing, not a string, without '@', or starting or ending with it: "a@b" and
  // "a@@b" pass, "@b" and "a@" do not.
  if (!email || email->find('@') == std::string::npos || email->front() == '@' || email->back() == '@')
    throw ApiFailure::auth(400, "validation_failed", "Unable to validate email address: invalid format");
  return *email;
}

std::string checkedPassword(const nlohmann::json& body) {
  const auto password = textMember(body, "password");
  // The length is counted in bytes of the UTF-8 text, so three two-byte characters already pass.
  if (!password || password->size() < kShortestPassword)
    throw ApiFailure::auth(422, "weak_password", "Password should be at least 6 characters.");
  return *password;
}

// With the default empty exceptUserId, the id clause leaves out only a row whose id is the empty
// string; updateUser passes the caller's id so that its own address does not count as taken.
bool emailTaken(DevStore& store, const std::string& email, const std::string& exceptUserId = "") {
  return !store.queryOne("SELECT id FROM users WHERE email = ? AND id <> ?", {email, exceptUserId}).is_null();
}

// A PKCE flow state whose code the mailbox carries in its link.
void mailFlowLink(DevStore& store, const std::string& userId, const std::string& email, const nlohmann::json& body,
                  const std::string& kind) {
  const auto challenge = textMember(body, "code_challenge");
  // Without a code_challenge no flow state is stored and no mail is sent.
  if (!challenge) return;
  const auto code = randomToken(24);
  // Only the SHA-256 of the code is stored and the plain code goes only into the mail; codeGrant
  // finds the row by hashing what the client sends back.
  store.execute("INSERT INTO flow_states (code_hash, user_id, code_challenge, kind, expires_at) VALUES (?, ?, ?, ?, ?)",
                {sha256Hex(code), userId, *challenge, kind, nowUnix() + kFlowStateSeconds});
  deliverMail(store, email, kind, code);
}

nlohmann::json signUpAnonymously(DevContext& context) {
  const auto id = randomUuid();
  context.store.execute(
      "INSERT INTO users (id, is_anonymous, created_at, updated_at) VALUES (?, 1, ?, ?)", {id, nowIso(), nowIso()});
  return startSession(context, id, "aal1", "anonymous");
}

nlohmann::json signUpWithEmail(DevContext& context, const nlohmann::json& body) {
  const auto email = checkedEmail(body);
  const auto password = checkedPassword(body);
  if (emailTaken(context.store, email)) throw ApiFailure::auth(422, "user_already_exists", "User already registered");
  const auto id = randomUuid();
  // With confirmEmail the address stays null (unconfirmed) until a PKCE code grant confirms it;
  // otherwise it counts as confirmed at sign-up.
  const nlohmann::json confirmedAt = context.options.confirmEmail ? nlohmann::json() : nlohmann::json(nowIso());
  context.store.execute(
      "INSERT INTO users (id, email, password_hash, is_anonymous, email_confirmed_at, created_at, updated_at) "
      "VALUES (?, ?, ?, 0, ?, ?, ?)",
      {id, email, hashPassword(password), confirmedAt, nowIso(), nowIso()});
  if (!context.options.confirmEmail) return startSession(context, id, "aal1", "password");
  // The caller gets the user without a session, and a link is mailed only if the body carried a
  // code_challenge.
  mailFlowLink(context.store, id, email, body, "signup");
  return userJson(context.store, id);
}

nlohmann::json passwordGrant(DevContext& context, const nlohmann::json& body) {
  const auto email = textMember(body, "email").value_or("");
  const auto password = textMember(body, "password").value_or("");
  // Checked before the user is looked up, so a locked-out address is refused with 429 even when
  // the password is right.
  context.attempts.check(kPasswordGuesses, email);
  const auto user = context.store.queryOne("SELECT * FROM users WHERE email = ? AND is_anonymous = 0", {email});
  // An unknown address, an anonymous or passwordless user and a wrong password all give the same
  // answer, and each counts as one failure.
  if (user.is_null() || !user["password_hash"].is_string() ||
      !passwordMatches(password, user["password_hash"].get<std::string>())) {
    context.attempts.recordFailure(kPasswordGuesses, email);
    throw ApiFailure::auth(400, "invalid_credentials", "Invalid login credentials");
  }
  // Checked only after the password matched, so an unconfirmed address does not count as a failed
  // guess.
  if (user["email_confirmed_at"].is_null()) throw ApiFailure::auth(400, "email_not_confirmed", "Email not confirmed");
  return startSession(context, user["id"], "aal1", "password");
}

nlohmann::json refreshGrant(DevContext& context, const nlohmann::json& body) {
  const auto hash = sha256Hex(textMember(body, "refresh_token").value_or(""));
  const auto row = context.store.queryOne("SELECT * FROM refresh_tokens WHERE token_hash = ? AND revoked = 0", {hash});
  if (row.is_null())
    throw ApiFailure::auth(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
  // The presented token is revoked before new tokens are issued for the same session, so
  // presenting it a second time fails with refresh_token_not_found.
  context.store.execute("UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?", {hash});
  return issueTokens(context, row["session_id"]);
}

nlohmann::json codeGrant(DevContext& context, const nlohmann::json& body) {
  const auto hash = sha256Hex(textMember(body, "auth_code").value_or(""));
  const auto flow = context.store.queryOne("SELECT * FROM flow_states WHERE code_hash = ?", {hash});
  if (flow.is_null() || flow["expires_at"].get<std::int64_t>() < nowUnix())
    throw ApiFailure::auth(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
  // The verifier is turned into its challenge and compared with the one stored at mailing; a
  // mismatch leaves the flow state in place.
  if (pkceChallenge(textMember(body, "code_verifier").value_or("")) != flow["code_challenge"])
    throw ApiFailure::auth(403, "bad_code_verifier", "code challenge does not match previously saved code verifier");
  // Deleted before the session starts, so each mailed code is redeemed at most once.
  context.store.execute("DELETE FROM flow_states WHERE code_hash = ?", {hash});
  const std::string userId = flow["user_id"];
  // COALESCE keeps an earlier confirmation time, while redeeming a code confirms a user signed up
  // under confirmEmail.
  context.store.execute("UPDATE users SET email_confirmed_at = COALESCE(email_confirmed_at, ?) WHERE id = ?",
                        {nowIso(), userId});
  // A recovery code starts a session with method recovery; any other kind uses otp.
  return startSession(context, userId, "aal1", flow["kind"] == "recovery" ? "recovery" : "otp");
}

void recover(DevContext& context, const nlohmann::json& body) {
  const auto email = checkedEmail(body);
  // Any user row with the address, anonymous or not, gets a recovery link if the body has a
  // code_challenge.
  const auto user = context.store.queryOne("SELECT id FROM users WHERE email = ?", {email});
  // The answer is the same for unknown addresses, so it tells nobody who has an account.
  if (!user.is_null()) mailFlowLink(context.store, user["id"], email, body, "recovery");
}

nlohmann::json updateUser(DevContext& context, const Caller& caller, const nlohmann::json& body) {
  const auto user = context.store.queryOne("SELECT * FROM users WHERE id = ?", {caller.userId});
  if (body.contains("email")) {
    const auto email = checkedEmail(body);
    if (emailTaken(context.store, email, caller.userId))
      throw ApiFailure::auth(422, "email_exists", "A user with this email address has already been registered");
    const nlohmann::json confirmedAt = context.options.confirmEmail ? nlohmann::json() : nlohmann::json(nowIso());
    // Resending the current address changes nothing, so its confirmation time survives. A new
    // address is confirmed now, or left unconfirmed under confirmEmail, and no link is mailed for
    // it.
    if (email != user["email"])
      context.store.execute("UPDATE users SET email = ?, email_confirmed_at = ? WHERE id = ?",
                            {email, confirmedAt, caller.userId});
  }
  // A password that is present but short or not a string throws the weak_password refusal.
  if (body.contains("password"))
    context.store.execute("UPDATE users SET password_hash = ? WHERE id = ?",
                          {hashPassword(checkedPassword(body)), caller.userId});
  // An anonymous user with an address and a password is a registered one.
  context.store.execute(
      "UPDATE users SET is_anonymous = 0, updated_at = ? WHERE id = ? AND email IS NOT NULL AND password_hash IS NOT NULL",
      {nowIso(), caller.userId});
  return userJson(context.store, caller.userId);
}

void logout(DevContext& context, const Caller& caller, const std::string& scope) {
  // local ends only the calling session, deleting its refresh tokens first. others passes the
  // caller's session to endSessions, and any other scope, the default global included, passes an
  // empty one.
  if (scope == "local") {
    context.store.execute("DELETE FROM refresh_tokens WHERE session_id = ?", {caller.sessionId});
    context.store.execute("DELETE FROM sessions WHERE id = ?", {caller.sessionId});
  } else {
    endSessions(context.store, caller.userId, scope == "others" ? caller.sessionId : "");
  }
}

}  // namespace

void addAuthRoutes(httplib::Server& server, DevContext& context) {
  server.Post("/auth/v1/signup", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    answerJson(response, 200, context.store.transaction([&] {
      // A body with either email or password takes the e-mail path, so a password without an email
      // is refused by checkedEmail.
      return body.contains("email") || body.contains("password") ? signUpWithEmail(context, body)
                                                                 : signUpAnonymously(context);
    }));
  }));
  server.Post("/auth/v1/token", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    const auto grant = request.get_param_value("grant_type");
    answerJson(response, 200, context.store.transaction([&] {
      if (grant == "password") return passwordGrant(context, body);
      if (grant == "refresh_token") return refreshGrant(context, body);
      if (grant == "pkce") return codeGrant(context, body);
      // Any other grant type is answered with 400 validation_failed.
      throw ApiFailure::auth(400, "validation_failed", "unsupported_grant_type");
    }));
  }));
  server.Post("/auth/v1/recover", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    context.store.transaction([&] { recover(context, body); });
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Get("/auth/v1/user", guarded([&](const httplib::Request& request, httplib::Response& response) {
    // requireCaller runs before the transaction and throws 401 or 403 for a missing, invalid or
    // sessionless token.
    const auto caller = requireCaller(context, request);
    answerJson(response, 200, context.store.transaction([&] { return userJson(context.store, caller.userId); }));
  }));
  server.Put("/auth/v1/user", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto caller = requireCaller(context, request);
    const auto body = jsonBody(request);
    answerJson(response, 200, context.store.transaction([&] { return updateUser(context, caller, body); }));
  }));
  server.Post("/auth/v1/logout", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto caller = requireCaller(context, request);
    const auto scope = request.has_param("scope") ? request.get_param_value("scope") : "global";
    context.store.transaction([&] { logout(context, caller, scope); });
    response.status = 204;
  }));
}

}  // namespace vandrelle::devbackend
