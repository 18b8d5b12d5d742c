/*
 * Converts column values between three forms: a sent JSON value into what the store keeps
 * (storedValue), a stored value back into the API's JSON (answeredValue), and a filter's query
 * text into a value the store can compare (filterValue). In the store, flags are the integers 0 or
 * 1 and JSON objects are their text, so storedValue and filterValue produce the same stored shape
 * that answeredValue undoes. Every type mismatch throws the same 22P02 failure, built by wrongType
 * from the column's expected kind.
 */
#include "tools/devbackend/rest_value.h"

#include <charconv>
#include <cmath>

#include "platform/backend/json_reader.h"
#include "platform/backend/json_writer.h"
#include "tools/devbackend/api_failure.h"

namespace vandrelle::devbackend {
namespace {

// Words for the 22P02 message; the fallback return only serves a type value outside the enum.
const char* expectedOf(ColumnType type) {
  switch (type) {
    case ColumnType::text: return "text";
    case ColumnType::real: return "a number";
    case ColumnType::flag: return "a boolean";
    case ColumnType::jsonObject: return "a JSON object";
  }
  return "a value";
}

ApiFailure wrongType(const TableSchema& table, const TableColumn& column) {
  return ApiFailure::rest(400, "22P02",
                          "invalid input for column \"" + column.name + "\" of \"" + table.name + "\": " +
                              expectedOf(column.type) + " or null is expected");
}

}  // namespace

nlohmann::json storedValue(const TableSchema& table, const TableColumn& column, nlohmann::json value) {
  // Null passes for every column here; the not-null rule for key columns is applied by the write
  // path, not by this function.
  if (value.is_null()) return nullptr;
  switch (column.type) {
    case ColumnType::text:
      if (value.is_string()) return value;
      break;
    case ColumnType::real:
      // Any JSON number, integral or not, is kept as a double, so a sent 3 is stored as 3.0.
      if (value.is_number()) return value.get<double>();
      break;
    case ColumnType::flag:
      if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
      break;
    case ColumnType::jsonObject:
      // An object is stored as its JSON text; arrays and scalars fall through to wrongType.
      if (value.is_object()) return writeJsonText(value);
      break;
  }
  throw wrongType(table, column);
}

nlohmann::json answeredValue(const TableColumn& column, nlohmann::json stored) {
  if (stored.is_null()) return stored;
  switch (column.type) {
    // Any nonzero stored integer answers true, so 1 gives true and 0 gives false.
    case ColumnType::flag: return stored.get<std::int64_t>() != 0;
    case ColumnType::jsonObject: return readJsonText(stored.get_ref<const std::string&>());
    case ColumnType::text:
    case ColumnType::real: return stored;
  }
  return stored;
}

nlohmann::json filterValue(const TableSchema& table, const TableColumn& column, const std::string& text) {
  switch (column.type) {
    case ColumnType::text: return text;
    case ColumnType::real: {
      double number = 0;
      // The parse must consume the whole text, so "1.5x" and "" are refused; "inf" and "nan" do
      // parse but fail isfinite.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
      break;
    }
    case ColumnType::flag:
      // Only the exact words "true" and "false" are accepted; "TRUE" or "1" throws.
      if (text == "true") return 1;
      if (text == "false") return 0;
      break;
    // A filter on an object column is always refused.
    case ColumnType::jsonObject: break;
  }
  throw wrongType(table, column);
}

}  // namespace vandrelle::devbackend
