#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

// Reads the claims (the middle part) of a JSON web token without checking its
// signature: the client only needs to know what the server put there.
// Threads: any.
namespace vandrelle {

// Throws std::invalid_argument when the token has not three parts or its
// middle part is not base64url JSON of an object.
nlohmann::json decodeJwtClaims(std::string_view token);

}  // namespace vandrelle
