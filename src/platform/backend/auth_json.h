#pragma once

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/backend/auth_records.h"

// The wire forms of the authentication records. Readers throw
// std::invalid_argument for an answer without the members they need.
// Threads: any.
namespace vandrelle {

AuthUser authUserFromJson(const nlohmann::json& json);
AuthSession authSessionFromJson(const nlohmann::json& json);
TotpEnrollment totpEnrollmentFromJson(const nlohmann::json& json);

// The form kept in the preference store; authSessionFromJson reads it back.
nlohmann::json authSessionToJson(const AuthSession& session);

// The "aal" claim of the session's access token; nullopt when unreadable.
std::optional<AssuranceLevel> tokenAssuranceLevel(const AuthSession& session);

}  // namespace vandrelle
