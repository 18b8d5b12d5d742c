#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// HS256 JSON web tokens, the access tokens the local server hands out.
// Threads: any.
namespace vandrelle::devbackend {

std::string signJwt(const nlohmann::json& claims, std::string_view secret);

// The claims of `token` when its HS256 signature matches `secret` and its
// "exp" lies after `nowUnix`; nullopt otherwise.
std::optional<nlohmann::json> verifiedJwtClaims(std::string_view token, std::string_view secret,
                                                std::int64_t nowUnix);

}  // namespace vandrelle::devbackend
