#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tools/devbackend/table_schema.h"

namespace vandrelle::devbackend {

// A sent JSON value as the store keeps it in `column` of `table`: null stays
// null, a flag becomes 0 or 1, an object its text. Throws ApiFailure 22P02
// naming the column when the value has the wrong type.
nlohmann::json storedValue(const TableSchema& table, const TableColumn& column, nlohmann::json value);

// A stored value as the API answers it: the inverse of storedValue.
nlohmann::json answeredValue(const TableColumn& column, nlohmann::json stored);

// A filter's text as the store compares it with `column`. Throws ApiFailure
// 22P02 when the text does not read as the column's type.
nlohmann::json filterValue(const TableSchema& table, const TableColumn& column, const std::string& text);

}  // namespace vandrelle::devbackend
