/*
 * Compares the keys of two objects pairwise in their stored order. get_ref throws nlohmann's
 * type_error when either value is not an object.
 */
#include "platform/backend/json_object_keys.h"

#include <algorithm>

namespace vandrelle {

bool haveSameKeys(const nlohmann::json& a, const nlohmann::json& b) {
  const auto& left = a.get_ref<const nlohmann::json::object_t&>();
  const auto& right = b.get_ref<const nlohmann::json::object_t&>();
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](const auto& x, const auto& y) { return x.first == y.first; });
}

}  // namespace vandrelle
