#pragma once

#include <concepts>
#include <cstddef>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/database/column_values.h"

namespace vandrelle {

// The operations of the store's row types (DriftAccount, ...) and companions
// (AccountsCompanion, ...). Each of them names its table as `TableType`,
// which carries the field walk; these forward to it.
template <class T>
concept StoreRow = requires { typename T::TableType; } && std::same_as<typename T::TableType::RowType, T>;

template <class T>
concept StoreCompanion =
    requires { typename T::TableType; } && std::same_as<typename T::TableType::CompanionType, T>;

template <class T>
concept StoreRecord = StoreRow<T> || StoreCompanion<T>;

// The columns a write of `value` sets, in column order. A row leaves out its
// nullable fields that are none; a companion writes its present fields and
// throws RowTypeError for none in a non-null column.
template <StoreRecord T>
ColumnValues toColumns(const T& value) {
  return T::TableType::instance().columnsOf(value);
}

// Every field in column order under its field name; none as null, reals as
// JSON reals even when whole.
template <StoreRow T>
nlohmann::ordered_json toJson(const T& row) {
  return T::TableType::instance().toJson(row);
}

// The row of a JSON object; throws RowTypeError for a value of the wrong kind
// or a null in a non-null field. Unknown keys are ignored.
template <StoreRow T>
T fromJson(const nlohmann::ordered_json& object) {
  return T::TableType::instance().fromJson(object);
}

// Rows: field by field (a NaN equals nothing); companions: by the columns
// they write. The same object always equals itself.
template <StoreRecord T>
bool operator==(const T& a, const T& b) {
  return T::TableType::instance().equal(a, b);
}

template <StoreRecord T>
std::size_t hashCode(const T& value) {
  return T::TableType::instance().hash(value);
}

// "DriftBudget(id: b1, category: Groceries, ...)"; a companion prints every
// field as Value(...) or Value.absent(), then rowid.
template <StoreRecord T>
std::string toString(const T& value) {
  return T::TableType::instance().text(value);
}

template <StoreRecord T>
std::ostream& operator<<(std::ostream& out, const T& value) {
  return out << toString(value);
}

// For unordered containers of rows or companions.
struct StoreHash {
  template <StoreRecord T>
  std::size_t operator()(const T& value) const {
    return hashCode(value);
  }
};

}  // namespace vandrelle
