#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/clock/clock.h"

namespace vandrelle {

// Checks of the values a write stores that every later read must parse back.
// A date-time whose year lies outside 1 to 9999 has no stored text that reads
// back, and metadata other than a JSON object fails every read of its row (a
// list, and each emission of a stream). Each check throws
// std::invalid_argument naming `field` ("Transaction.date"); the writes run
// them before their first statement, so nothing is stored.
//
// Threads: any.
void requireStorableDate(LocalDateTime value, std::string_view field);
// None is storable (and a JSON null counts as none).
void requireStorableMetadata(const std::optional<nlohmann::ordered_json>& metadata, std::string_view field);

}  // namespace vandrelle
