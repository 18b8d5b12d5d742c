#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace vandrelle {

// Deepest nesting of arrays and objects that the backend's JSON may have;
// writing and freeing a value recurse once per level.
inline constexpr std::size_t kMaxJsonNesting = 64;

// Text that is not one JSON value (RFC 8259) in UTF-8, or that nests deeper
// than kMaxJsonNesting.
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string message, bool tooDeep) : std::runtime_error(std::move(message)), tooDeep_(tooDeep) {}
  bool tooDeep() const { return tooDeep_; }

 private:
  bool tooDeep_;
};

// Reads JSON text as nlohmann::json holds it (non-negative integers
// unsigned, negative ones signed, others double; a repeated key keeps its
// last value), strictly: no comments, no trailing commas, no text after the
// value, well-formed UTF-8 only. Strings are copied in runs, so the sync
// document (tens of megabytes in one string) reads several times faster than
// through nlohmann's own parser. Throws JsonTextError naming the byte offset.
//
// Threads: any.
nlohmann::json readJsonText(std::string_view text);

}  // namespace vandrelle
