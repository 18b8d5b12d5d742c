/*
 * Works out who a table request acts for from its bearer token, and enforces the second factor for
 * table access. tableCaller treats the anon key, an anon-role token and a missing bearer as
 * anonymous. For any other bearer it verifies the signature and expiry, then checks in its own
 * transaction that the token's session still exists for its subject. requireAssuranceForTables
 * then refuses a caller below aal2 who has a verified factor.
 */
#include "tools/devbackend/table_caller.h"

#include <limits>

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"

namespace vandrelle::devbackend {
namespace {

// Signed by this server but expired: told apart so that a client knows to
// refresh.
bool expiredButGenuine(const std::string& token, const std::string& secret) {
  // Using the smallest int64 as the current time means no exp can lapse, so the result depends on
  // the signature alone.
  return verifiedJwtClaims(token, secret, std::numeric_limits<std::int64_t>::min()).has_value();
}

}  // namespace

TableCaller tableCaller(DevContext& context, const httplib::Request& request) {
  const auto token = bearerToken(request);
  // The configured anon key is matched as plain text before any verification.
  if (!token || *token == context.options.anonKey) return {};
  const auto claims = verifiedJwtClaims(*token, context.options.jwtSecret, nowUnix());
  if (!claims) {
    if (expiredButGenuine(*token, context.options.jwtSecret)) throw ApiFailure::rest(401, "PGRST303", "JWT expired");
    throw ApiFailure::rest(401, "PGRST301", "JWSError JWSInvalidSignature");
  }
  // Another key of this server's anon role is as anonymous as the configured one.
  if (claims->value("role", "") == "anon") return {};
  const auto userId = claims->value("sub", "");
  const auto sessionId = claims->value("session_id", "");
  const bool live = context.store.transaction([&] {
    return !context.store.queryOne("SELECT id FROM sessions WHERE id = ? AND user_id = ?", {sessionId, userId})
                .is_null();
  });
  // An empty sub, a role other than authenticated, or a deleted session all get the same 401. A
  // token without an aal claim is read as aal1.
  if (userId.empty() || claims->value("role", "") != "authenticated" || !live)
    throw ApiFailure::rest(401, "PGRST301", "The token's session has ended");
  return TableCaller{.userId = userId, .aal = claims->value("aal", "aal1")};
}

void requireAssuranceForTables(DevStore& store, const TableCaller& caller, const std::string& table) {
  // Anonymous and aal2 callers pass without a query.
  if (caller.isAnonymous() || caller.aal == "aal2") return;
  const auto factor =
      store.queryOne("SELECT id FROM factors WHERE user_id = ? AND status = 'verified' LIMIT 1", {caller.userId});
  if (!factor.is_null()) throw ApiFailure::rest(403, "42501", "permission denied for table " + table);
}

}  // namespace vandrelle::devbackend
