/*
 * Builds the auth API's user object and issues session tokens from the users, factors, sessions
 * and refresh_tokens tables. startSession records a new session with its sign-in method and then
 * calls issueTokens. issueTokens reads that session back, signs an access token built from the
 * user and session rows, and stores the hash of a new random refresh token. endSessions removes a
 * user's sessions and refresh tokens together. Each function works on the store the caller holds a
 * transaction on.
 */
#include "tools/devbackend/session_issuer.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"

namespace vandrelle::devbackend {
namespace {

// Only these six fields of a factor row are answered.
nlohmann::json factorJson(const nlohmann::json& row) {
  return {{"id", row["id"]},
          {"friendly_name", row["friendly_name"]},
          {"factor_type", row["factor_type"]},
          {"status", row["status"]},
          {"created_at", row["created_at"]},
          {"updated_at", row["updated_at"]}};
}

}  // namespace

nlohmann::json userJson(DevStore& store, const std::string& userId) {
  const auto row = store.queryOne("SELECT * FROM users WHERE id = ?", {userId});
  if (row.is_null()) throw ApiFailure::auth(404, "user_not_found", "User not found");
  // is_anonymous is stored as an integer, where 1 means anonymous.
  const bool anonymous = row["is_anonymous"] == 1;
  // A null email is answered as an empty string. Phone is always empty, and user_metadata and
  // identities are always empty.
  nlohmann::json user = {
      {"id", row["id"]},
      {"aud", "authenticated"},
      {"role", "authenticated"},
      {"email", row["email"].is_null() ? nlohmann::json("") : row["email"]},
      {"phone", ""},
      {"email_confirmed_at", row["email_confirmed_at"]},
      {"confirmed_at", row["email_confirmed_at"]},
      {"last_sign_in_at", row["last_sign_in_at"]},
      {"app_metadata",
       {{"provider", anonymous ? "anonymous" : "email"}, {"providers", {anonymous ? "anonymous" : "email"}}}},
      {"user_metadata", nlohmann::json::object()},
      {"identities", nlohmann::json::array()},
      {"created_at", row["created_at"]},
      {"updated_at", row["updated_at"]},
      {"is_anonymous", anonymous},
  };
  // The factors key is present only when the user has at least one factor. Creation time then id
  // gives a stable order.
  const auto factors = store.query("SELECT * FROM factors WHERE user_id = ? ORDER BY created_at, id", {userId});
  if (!factors.empty()) {
    user["factors"] = nlohmann::json::array();
    for (const auto& factor : factors) user["factors"].push_back(factorJson(factor));
  }
  return user;
}

nlohmann::json startSession(DevContext& context, const std::string& userId, const std::string& aal,
                            const std::string& method) {
  const auto sessionId = randomUuid();
  // amr holds one entry: the sign-in method with the current Unix time.
  const nlohmann::json amr = nlohmann::json::array({{{"method", method}, {"timestamp", nowUnix()}}});
  // amr is stored as JSON text; issueTokens parses it back into the token's claims.
  context.store.execute("INSERT INTO sessions (id, user_id, aal, amr, created_at) VALUES (?, ?, ?, ?, ?)",
                        {sessionId, userId, aal, amr.dump(), nowUnix()});
  context.store.execute("UPDATE users SET last_sign_in_at = ? WHERE id = ?", {nowIso(), userId});
  return issueTokens(context, sessionId);
}

nlohmann::json issueTokens(DevContext& context, const std::string& sessionId) {
  const auto session = context.store.queryOne("SELECT * FROM sessions WHERE id = ?", {sessionId});
  // The token's aal and amr are read from the session row, so fresh tokens for a session carry its
  // current level.
  const std::string userId = session["user_id"];
  auto user = userJson(context.store, userId);
  const auto issuedAt = nowUnix();
  // For example, an iat of 1000 and a lifetime of 3600 give an exp of 4600, and expires_in repeats
  // the 3600.
  const auto expiresAt = issuedAt + context.options.tokenLifetimeSeconds;
  const nlohmann::json claims = {
      {"sub", userId},
      {"role", "authenticated"},
      {"aud", "authenticated"},
      {"iat", issuedAt},
      {"exp", expiresAt},
      {"email", user["email"]},
      {"is_anonymous", user["is_anonymous"]},
      {"aal", session["aal"]},
      {"amr", nlohmann::json::parse(session["amr"].get<std::string>())},
      {"session_id", sessionId},
  };
  // Only the SHA-256 hex of the refresh token is stored; the plain token appears only in this
  // answer.
  const auto refreshToken = randomToken();
  context.store.execute("INSERT INTO refresh_tokens (token_hash, session_id, user_id) VALUES (?, ?, ?)",
                        {sha256Hex(refreshToken), sessionId, userId});
  return {{"access_token", signJwt(claims, context.options.jwtSecret)},
          {"token_type", "bearer"},
          {"expires_in", context.options.tokenLifetimeSeconds},
          {"expires_at", expiresAt},
          {"refresh_token", refreshToken},
          {"user", std::move(user)}};
}

void endSessions(DevStore& store, const std::string& userId, const std::string& exceptSessionId) {
  // With the default empty exceptSessionId, "<> ''" matches every session id that randomUuid
  // produces, so all of the user's tokens and sessions go.
  store.execute("DELETE FROM refresh_tokens WHERE user_id = ? AND session_id <> ?", {userId, exceptSessionId});
  store.execute("DELETE FROM sessions WHERE user_id = ? AND id <> ?", {userId, exceptSessionId});
}

}  // namespace vandrelle::devbackend
