/*
 * Turns the backend's HTTP answers into rows or a RestError. throwRestError takes the code and
 * message from a JSON error body. rowsOfReadAnswer checks a success answer's shape and row count,
 * and passes a failing status to throwRestError and any other misfit to unexpected. Server text
 * reaches an error only when cut to one line.
 */
#include "platform/backend/rest_answer.h"

#include "platform/backend/json_reader.h"
#include "platform/backend/rest_error.h"
#include "platform/backend/server_text.h"

namespace vandrelle {
namespace {

std::string textOf(const nlohmann::json& body, const char* name) {
  const auto found = body.find(name);
  // A missing or non-string member gives an empty string, which callers read as no code or no
  // message.
  return found != body.end() && found->is_string() ? found->get<std::string>() : "";
}

[[noreturn]] void unexpected(const HttpResponse& response, const std::string& table, const std::string& what) {
  throw RestError(static_cast<int>(response.status), "",
                  "The backend's answer to a read of " + table + " is " + what);
}

}  // namespace

void throwRestError(const HttpResponse& response) {
  const int status = static_cast<int>(response.status);
  // The body stays null when the text is not JSON, so the object branch below is skipped.
  nlohmann::json body;
  try {
    body = readJsonText(response.body);
  } catch (const JsonTextError&) {
    // Not JSON: the status and the start of the text tell what came.
  }
  if (body.is_object()) {
    auto message = textOf(body, "message");
    if (message.empty()) message = "The backend answered with status " + std::to_string(status);
    throw RestError(status, textOf(body, "code"), oneLineOfServerText(message));
  }
  // For example, status 502 with "<html>\n…" gives "The backend answered with status 502: <html>".
  const auto start = oneLineOfServerText(response.body);
  throw RestError(status, "",
                  "The backend answered with status " + std::to_string(status) + (start.empty() ? "" : ": " + start));
}

nlohmann::json rowsOfReadAnswer(const HttpResponse& response, const std::string& table,
                                const std::optional<std::int64_t>& limit) {
  // A status outside 2xx throws before the body is read.
  if (response.status < 200 || response.status > 299) throwRestError(response);
  if (response.body.empty()) unexpected(response, table, "empty");
  nlohmann::json rows;
  try {
    rows = readJsonText(response.body);
  } catch (const JsonTextError& error) {
    unexpected(response, table,
               error.tooDeep() ? "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels" : "not JSON");
  }
  if (!rows.is_array()) unexpected(response, table, std::string("a JSON ") + rows.type_name() + ", not an array");
  for (const auto& row : rows)
    if (!row.is_object()) unexpected(response, table, std::string("an array holding a ") + row.type_name());
  // TableQuery refuses negative counts, so the cast keeps the limit's value. A limit of 500 with
  // 501 rows in the answer is an error.
  if (limit && rows.size() > static_cast<std::uint64_t>(*limit))
    unexpected(response, table,
               std::to_string(rows.size()) + " rows where at most " + std::to_string(*limit) + " were asked for");
  return rows;
}

}  // namespace vandrelle
