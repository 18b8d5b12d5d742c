#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// The user object of the wire contract, factors included when there are any.
// Inside a store transaction.
nlohmann::json userJson(DevStore& store, const std::string& userId);

// Starts a session for `userId` at `aal` with one sign-in `method`, and
// answers its first tokens. Inside a store transaction.
nlohmann::json startSession(DevContext& context, const std::string& userId, const std::string& aal,
                            const std::string& method);

// Fresh tokens for an existing session at its current level: a new access
// token and a new single-use refresh token (kept only as its hash). Inside a
// store transaction.
nlohmann::json issueTokens(DevContext& context, const std::string& sessionId);

// Deletes the sessions and refresh tokens of `userId`, all of them or all but
// `exceptSessionId`. Inside a store transaction.
void endSessions(DevStore& store, const std::string& userId, const std::string& exceptSessionId = "");

}  // namespace vandrelle::devbackend
