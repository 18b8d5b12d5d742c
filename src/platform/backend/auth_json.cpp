/*
 * Converts the auth server's JSON answers into AuthUser, AuthSession and TotpEnrollment records,
 * and a session back into JSON. Required fields go through member and text, which throw
 * std::invalid_argument naming the missing or mistyped field; optional fields fall back to
 * defaults. authSessionToJson writes the same names authSessionFromJson reads, so its output
 * parses back into an equal session. tokenAssuranceLevel reads the aal claim of the access token.
 */
#include "platform/backend/auth_json.h"

#include <stdexcept>

#include "platform/backend/jwt_claims.h"

namespace vandrelle {
namespace {

const nlohmann::json& member(const nlohmann::json& json, const char* name) {
  // Checking is_object first turns a non-object answer into the same invalid_argument as a missing
  // field.
  if (!json.is_object() || !json.contains(name)) throw std::invalid_argument(std::string("The answer has no ") + name);
  return json[name];
}

std::string text(const nlohmann::json& json, const char* name) {
  const auto& value = member(json, name);
  if (!value.is_string()) throw std::invalid_argument(std::string("The answer's ") + name + " is not text");
  return value.get<std::string>();
}

std::optional<std::string> optionalText(const nlohmann::json& json, const char* name) {
  const auto found = json.find(name);
  // A missing field and one of another type, null included, both read as absent; find on a
  // non-object simply returns end.
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Absent or null reads as false.
bool optionalFlag(const nlohmann::json& json, const char* name) {
  const auto found = json.find(name);
  if (found == json.end() || found->is_null()) return false;
  // Any non-boolean value, such as the string "true", is an error rather than false.
  if (!found->is_boolean()) throw std::invalid_argument(std::string("The answer's ") + name + " is not true or false");
  return found->get<bool>();
}

AuthFactor factorFromJson(const nlohmann::json& json) {
  // Only id is required; a factor without a status counts as unverified.
  return AuthFactor{.id = text(json, "id"),
                    .friendlyName = optionalText(json, "friendly_name"),
                    .factorType = optionalText(json, "factor_type").value_or(""),
                    .status = optionalText(json, "status").value_or("unverified"),
                    .createdAt = optionalText(json, "created_at").value_or("")};
}

nlohmann::json factorToJson(const AuthFactor& factor) {
  // A missing friendly name is written as null, which optionalText reads back as absent.
  return {{"id", factor.id},
          {"friendly_name", factor.friendlyName ? nlohmann::json(*factor.friendlyName) : nlohmann::json()},
          {"factor_type", factor.factorType},
          {"status", factor.status},
          {"created_at", factor.createdAt}};
}

}  // namespace

AuthUser authUserFromJson(const nlohmann::json& json) {
  AuthUser user{.id = text(json, "id")};
  const auto email = optionalText(json, "email");
  // An empty email string is kept as no email.
  if (email && !email->empty()) user.email = email;
  user.isAnonymous = optionalFlag(json, "is_anonymous");
  // A missing or non-array factors field leaves the list empty; each element present must still
  // carry a text id.
  if (const auto factors = json.find("factors"); factors != json.end() && factors->is_array())
    for (const auto& factor : *factors) user.factors.push_back(factorFromJson(factor));
  return user;
}

AuthSession authSessionFromJson(const nlohmann::json& json) {
  const auto& expiresAt = member(json, "expires_at");
  // Only integer JSON numbers pass; a fractional or quoted expires_at is rejected.
  if (!expiresAt.is_number_integer()) throw std::invalid_argument("The answer's expires_at is not a whole number");
  return AuthSession{.accessToken = text(json, "access_token"),
                     .refreshToken = text(json, "refresh_token"),
                     .expiresAt = expiresAt.get<std::int64_t>(),
                     .user = authUserFromJson(member(json, "user"))};
}

TotpEnrollment totpEnrollmentFromJson(const nlohmann::json& json) {
  const auto& totp = member(json, "totp");
  return TotpEnrollment{.id = text(json, "id"),
                        .friendlyName = optionalText(json, "friendly_name").value_or(""),
                        .qrCode = optionalText(totp, "qr_code").value_or(""),
                        .secret = text(totp, "secret"),
                        .uri = text(totp, "uri")};
}

nlohmann::json authSessionToJson(const AuthSession& session) {
  nlohmann::json user = {{"id", session.user.id},
                         {"email", session.user.email ? nlohmann::json(*session.user.email) : nlohmann::json()},
                         {"is_anonymous", session.user.isAnonymous}};
  // Factors are omitted when there are none; authUserFromJson reads a missing list as empty.
  if (!session.user.factors.empty()) {
    user["factors"] = nlohmann::json::array();
    for (const auto& factor : session.user.factors) user["factors"].push_back(factorToJson(factor));
  }
  return {{"access_token", session.accessToken},
          {"token_type", "bearer"},
          {"refresh_token", session.refreshToken},
          {"expires_at", session.expiresAt},
          {"user", std::move(user)}};
}

std::optional<AssuranceLevel> tokenAssuranceLevel(const AuthSession& session) {
  try {
    // A missing aal claim gives an empty string and so nullopt; a decoding failure or a non-string
    // claim throws and is also turned into nullopt.
    const auto aal = decodeJwtClaims(session.accessToken).value("aal", "");
    if (aal == "aal1") return AssuranceLevel::aal1;
    if (aal == "aal2") return AssuranceLevel::aal2;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace vandrelle
