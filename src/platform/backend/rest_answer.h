#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/http_client.h"

namespace vandrelle {

// The RestError of an answer outside 200-299: the code and message of a JSON
// error body, or an empty code and a message naming the status (with the
// start of the server's text) when the body is not one.
[[noreturn]] void throwRestError(const HttpResponse& response);

// The rows of a 2xx answer to a read of `table`: a JSON array of objects, no
// more than `limit` of them. Anything else (not JSON, nested deeper than
// kMaxJsonNesting of json_reader.h, an object, a non-object element, too many
// rows) is a RestError that says what came, never a crash.
nlohmann::json rowsOfReadAnswer(const HttpResponse& response, const std::string& table,
                                const std::optional<std::int64_t>& limit);

}  // namespace vandrelle
