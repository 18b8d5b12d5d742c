#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace vandrelle::devbackend {

inline constexpr char kApiVersionHeader[] = "X-Supabase-Api-Version";
inline constexpr char kApiVersion[] = "2024-01-01";

// Marks an answer of /auth/v1 with the API version, as the hosted service
// does: its client libraries read an error's code only then.
void markApiVersion(const httplib::Request& request, httplib::Response& response);

// A refusal as the request asked for it: an authentication request that
// names no API version gets the older form,
// {"code":<status>,"error_code":"<code>","msg":"<message>"}; any other
// request, and a body that is no refusal of the current form (a gateway's
// {"message"} alone), stays as it is.
nlohmann::json refusalInRequestedVersion(const httplib::Request& request, int status, const nlohmann::json& body);

}  // namespace vandrelle::devbackend
