#pragma once

#include <nlohmann/json.hpp>

namespace vandrelle {

// Whether two JSON objects have the same keys. nlohmann::json keeps an
// object's keys sorted, so they compare side by side without building a set
// per object (a push of 100,000 rows checks every row).
//
// Threads: any.
bool haveSameKeys(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace vandrelle
