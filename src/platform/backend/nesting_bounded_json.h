#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/backend/json_reader.h"

namespace vandrelle {

// nlohmann's own parser (for either json or ordered_json, which keeps the
// members' order) with the nesting bound of readJsonText: copying, writing
// and comparing a value recurse once per level, so a deeper document would
// overflow the stack of whoever next touches it. Throws JsonTextError (too
// deep) past kMaxJsonNesting and the library's exceptions for text that is
// not JSON: parse_error, or out_of_range for a number beyond a double.
//
// Threads: any.
template <class Json>
Json parseNestingBoundedJson(std::string_view text) {
  struct TooDeep {};
  try {
    return Json::parse(text, [](int depth, typename Json::parse_event_t event, Json&) {
      const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
      if (opens && depth >= static_cast<int>(kMaxJsonNesting)) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    throw JsonTextError("JSON nested deeper than " + std::to_string(kMaxJsonNesting) + " levels", true);
  }
}

// The same, giving a discarded value for text that is not JSON or too deep,
// as Json::parse(text, nullptr, false) does.
template <class Json>
Json parseNestingBoundedJsonOrDiscarded(std::string_view text) {
  try {
    return parseNestingBoundedJson<Json>(text);
  } catch (const JsonTextError&) {
    return Json(Json::value_t::discarded);
  } catch (const typename Json::exception&) {
    // A parse error, or a number beyond a double (out_of_range).
    return Json(Json::value_t::discarded);
  }
}

}  // namespace vandrelle
