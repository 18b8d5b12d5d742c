/*
 * Serves the TOTP factor routes. Each handler reads the caller outside the store, then runs its
 * step in one store transaction, so a throw rolls back all of that step's writes. Enrolment stores
 * an unverified factor with a random base32 secret. A challenge row expires after five minutes.
 * Verification checks a code against a challenge, marks the factor verified, raises the session to
 * aal2 and issues new tokens. Removal deletes the factor together with its challenges.
 */
#include "tools/devbackend/factor_routes.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_crypto.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/session_issuer.h"
#include "tools/devbackend/totp.h"
#include "tools/devbackend/totp_qr_code.h"

namespace vandrelle::devbackend {
namespace {

// 20 random bytes encode to 32 base32 characters, the secret that is stored and shown to the
// authenticator.
constexpr std::size_t kSecretBytes = 20;  // 160 bits
// Seconds a challenge stays usable after it is made.
constexpr std::int64_t kChallengeSeconds = 300;
constexpr char kIssuer[] = "Vandrelle";
// Key of the attempt counter for code guesses; it is paired with the factor id, so each factor
// keeps its own count.
constexpr char kCodeGuesses[] = "factor";

// Any verified factor of the user, whatever its type, makes a new enrolment need aal2.
bool hasVerifiedFactor(DevStore& store, const std::string& userId) {
  return !store.queryOne("SELECT id FROM factors WHERE user_id = ? AND status = 'verified'", {userId}).is_null();
}

// The caller's own factor; another user's factor does not exist for it.
nlohmann::json ownFactor(DevStore& store, const Caller& caller, const std::string& factorId) {
  auto factor = store.queryOne("SELECT * FROM factors WHERE id = ? AND user_id = ?", {factorId, caller.userId});
  if (factor.is_null()) throw ApiFailure::auth(404, "mfa_factor_not_found", "Factor not found");
  return factor;
}

nlohmann::json enroll(DevContext& context, const Caller& caller, const nlohmann::json& body) {
  if (textMember(body, "factor_type").value_or("") != "totp")
    throw ApiFailure::auth(422, "validation_failed", "factor_type needs to be totp");
  // The first factor can be enrolled at aal1; once one is verified, the session must already be
  // aal2.
  if (hasVerifiedFactor(context.store, caller.userId) && caller.aal != "aal2")
    throw ApiFailure::auth(403, "insufficient_aal", "AAL2 required to enroll a new factor");
  // An empty name is stored as NULL and skips the uniqueness check, so several unnamed factors may
  // exist side by side.
  const auto name = textMember(body, "friendly_name").value_or("");
  if (!name.empty() &&
      !context.store.queryOne("SELECT id FROM factors WHERE user_id = ? AND friendly_name = ?", {caller.userId, name})
           .is_null())
    throw ApiFailure::auth(422, "mfa_factor_name_conflict",
                           "A factor with the friendly name \"" + name + "\" for this user already exists");
  const auto id = randomUuid();
  const auto secret = base32Encode(randomBytes(kSecretBytes));
  context.store.execute(
      "INSERT INTO factors (id, user_id, friendly_name, factor_type, secret, status, created_at, updated_at) "
      "VALUES (?, ?, ?, 'totp', ?, 'unverified', ?, ?)",
      {id, caller.userId, name.empty() ? nlohmann::json() : nlohmann::json(name), secret, nowIso(), nowIso()});
  const auto user = context.store.queryOne("SELECT email FROM users WHERE id = ?", {caller.userId});
  // The account label of the URI is the user's e-mail, or the user id when the row has no text
  // e-mail.
  const std::string account = user["email"].is_string() ? user["email"].get<std::string>() : caller.userId;
  // SHA1, six digits and a 30-second period are fixed in the URI; the authenticator derives its
  // codes from these.
  const auto uri = std::string("otpauth://totp/") + kIssuer + ":" + account + "?secret=" + secret + "&issuer=" +
                   kIssuer + "&algorithm=SHA1&digits=6&period=30";
  return {{"id", id},
          {"type", "totp"},
          {"friendly_name", name},
          {"totp", {{"qr_code", qrCodeSvg(uri)}, {"secret", secret}, {"uri", uri}}}};
}

nlohmann::json challenge(DevContext& context, const Caller& caller, const std::string& factorId) {
  // Called only for its 404 on a foreign or missing factor, and an unverified factor can be
  // challenged as well.
  ownFactor(context.store, caller, factorId);
  const auto id = randomUuid();
  // Stored as Unix seconds: a challenge made at 1000 expires at 1300 and is still accepted at
  // 1300, but refused from 1301 on.
  const auto expiresAt = nowUnix() + kChallengeSeconds;
  context.store.execute("INSERT INTO challenges (id, factor_id, user_id, expires_at) VALUES (?, ?, ?, ?)",
                        {id, factorId, caller.userId, expiresAt});
  return {{"id", id}, {"type", "totp"}, {"expires_at", expiresAt}};
}

nlohmann::json verify(DevContext& context, const Caller& caller, const std::string& factorId,
                      const nlohmann::json& body) {
  const auto factor = ownFactor(context.store, caller, factorId);
  // Consulted before the challenge lookup; only a wrong code further down records a failure, so a
  // missing or expired challenge does not count as a guess.
  context.attempts.check(kCodeGuesses, factorId);
  const auto challengeId = textMember(body, "challenge_id").value_or("");
  const auto found = context.store.queryOne("SELECT * FROM challenges WHERE id = ? AND factor_id = ?",
                                            {challengeId, factorId});
  if (found.is_null()) throw ApiFailure::auth(404, "mfa_challenge_not_found", "Challenge not found");
  if (found["expires_at"].get<std::int64_t>() < nowUnix()) {
    context.store.execute("DELETE FROM challenges WHERE id = ?", {challengeId});
    throw ApiFailure::auth(422, "mfa_challenge_expired", "Challenge has expired, verify against another challenge or create a new challenge.");
  }
  const auto secret = base32Decode(factor["secret"].get<std::string>());
  if (!totpCodeAccepted(secret, textMember(body, "code").value_or(""), nowUnix())) {
    context.attempts.recordFailure(kCodeGuesses, factorId);
    throw ApiFailure::auth(422, "mfa_verification_failed", "Invalid TOTP code entered");
  }
  context.store.execute("DELETE FROM challenges WHERE id = ?", {challengeId});
  context.store.execute("UPDATE factors SET status = 'verified', updated_at = ? WHERE id = ?", {nowIso(), factorId});
  // Once one factor is verified, the user's other unverified TOTP factors are dropped.
  context.store.execute(
      "DELETE FROM factors WHERE user_id = ? AND id <> ? AND factor_type = 'totp' AND status = 'unverified'",
      {caller.userId, factorId});
  // The session's amr is kept as JSON text; a totp entry with the current time is appended, and
  // the whole array is written back.
  const auto amr = nlohmann::json::parse(
      context.store.queryOne("SELECT amr FROM sessions WHERE id = ?", {caller.sessionId})["amr"].get<std::string>());
  auto raised = amr;
  raised.push_back({{"method", "totp"}, {"timestamp", nowUnix()}});
  context.store.execute("UPDATE sessions SET aal = 'aal2', amr = ? WHERE id = ?", {raised.dump(), caller.sessionId});
  // The tokens of the aal1 level stop working for refreshes.
  context.store.execute("UPDATE refresh_tokens SET revoked = 1 WHERE session_id = ?", {caller.sessionId});
  // Answers a fresh token set for the same session in place of the refresh tokens just revoked.
  return issueTokens(context, caller.sessionId);
}

nlohmann::json unenroll(DevContext& context, const Caller& caller, const std::string& factorId) {
  const auto factor = ownFactor(context.store, caller, factorId);
  // An unverified factor can be removed at aal1; a verified one needs aal2, which is answered here
  // as 422 rather than the 403 that enrolment gives.
  if (factor["status"] == "verified" && caller.aal != "aal2")
    throw ApiFailure::auth(422, "insufficient_aal", "AAL2 required to unenroll verified factor");
  // Challenges go first so that none is left pointing at the removed factor.
  context.store.execute("DELETE FROM challenges WHERE factor_id = ?", {factorId});
  context.store.execute("DELETE FROM factors WHERE id = ?", {factorId});
  return {{"id", factorId}};
}

}  // namespace

void addFactorRoutes(httplib::Server& server, DevContext& context) {
  // The caller and the body are read before the transaction, so only the store work holds the
  // store's mutex.
  server.Post("/auth/v1/factors", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto caller = requireCaller(context, request);
    const auto body = jsonBody(request);
    answerJson(response, 200, context.store.transaction([&] { return enroll(context, caller, body); }));
  }));
  server.Post(R"(/auth/v1/factors/([^/]+)/challenge)",
              guarded([&](const httplib::Request& request, httplib::Response& response) {
                const auto caller = requireCaller(context, request);
                const std::string id = request.matches[1];
                answerJson(response, 200, context.store.transaction([&] { return challenge(context, caller, id); }));
              }));
  server.Post(R"(/auth/v1/factors/([^/]+)/verify)",
              guarded([&](const httplib::Request& request, httplib::Response& response) {
                const auto caller = requireCaller(context, request);
                const auto body = jsonBody(request);
                const std::string id = request.matches[1];
                answerJson(response, 200,
                           context.store.transaction([&] { return verify(context, caller, id, body); }));
              }));
  server.Delete(R"(/auth/v1/factors/([^/]+))", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto caller = requireCaller(context, request);
    const std::string id = request.matches[1];
    answerJson(response, 200, context.store.transaction([&] { return unenroll(context, caller, id); }));
  }));
}

}  // namespace vandrelle::devbackend
