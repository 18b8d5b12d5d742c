/*
 * Element checks for catalogue lists that throw std::invalid_argument with the offending element's
 * JSON, which load reports as a failed load.
 */
#include "app/providers/stored_catalogue_list.h"

namespace vandrelle {

std::string decodeIdElement(const nlohmann::ordered_json& element) {
  // The error message includes the element as dumped JSON, so the log shows what was stored.
  if (!element.is_string()) throw std::invalid_argument("an id is not text: " + element.dump());
  return element.get<std::string>();
}

const nlohmann::ordered_json& requireObjectElement(const nlohmann::ordered_json& element) {
  if (!element.is_object()) throw std::invalid_argument("an entry is not a JSON object: " + element.dump());
  return element;
}

}  // namespace vandrelle
