#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/database/column.h"
#include "app/database/data_errors.h"
#include "app/database/field_traits.h"
#include "app/database/value.h"
#include "platform/sql/sql_value.h"

namespace vandrelle {

// The companion type of a table that has none (linked_accounts).
struct NoCompanion {};

namespace detail {

// A row member is the field's value type, or an optional of it when the
// column admits NULL.
template <class M>
struct MemberShape {
  using Base = M;
  static constexpr bool kNullable = false;
};
template <class T>
struct MemberShape<std::optional<T>> {
  using Base = T;
  static constexpr bool kNullable = true;
};

// The row and companion members of one field, with every per-field
// operation that the row and companion types walk in column order.
template <class Row, class Companion, class M>
struct FieldAccess {
  using Shape = MemberShape<M>;
  using Base = typename Shape::Base;
  using Traits = FieldTraits<Base>;
  using Json = nlohmann::ordered_json;

  M Row::*row;
  Value<Base> Companion::*companion;  // null for a table without companion

  static const Base* get(const M& member) {
    if constexpr (Shape::kNullable) {
      return member ? &*member : nullptr;
    } else {
      return &member;
    }
  }

  // A value given as an rvalue gives its text up to the row.
  template <class StoredValue>
  void read(Row& target, StoredValue&& value, const std::string& label) const {
    if (isNull(value)) {
      if constexpr (Shape::kNullable) {
        target.*row = std::nullopt;
        return;
      } else {
        throw RowNullValueError("Null value for the non-null column " + label);
      }
    }
    target.*row = Traits::fromSql(std::forward<StoredValue>(value), label);
  }

  std::optional<SqlValue> written(const Row& source) const {
    const Base* value = get(source.*row);
    if (!value) return std::nullopt;
    return Traits::toSql(*value);
  }

  Json toJson(const Row& source) const {
    const Base* value = get(source.*row);
    return value ? Traits::toJson(*value) : Json(nullptr);
  }

  void fromJson(Row& target, const Json* value, const std::string& label) const {
    if (!value || value->is_null()) {
      if constexpr (Shape::kNullable) {
        target.*row = std::nullopt;
        return;
      } else {
        throw RowTypeError("Null for the non-null field " + label);
      }
    }
    target.*row = Traits::fromJson(*value, label);
  }

  bool equal(const Row& a, const Row& b) const {
    const Base* x = get(a.*row);
    const Base* y = get(b.*row);
    if (!x || !y) return !x && !y;
    return Traits::equal(*x, *y);
  }

  std::size_t hash(const Row& source) const {
    const Base* value = get(source.*row);
    return value ? combineHash(1, Traits::hash(*value)) : 0;
  }

  std::string text(const Row& source) const {
    const Base* value = get(source.*row);
    return value ? Traits::text(*value) : "null";
  }

  // Absent: nothing; present none: NULL; present: the value.
  std::optional<SqlValue> carried(const Companion& source) const {
    const Value<Base>& field = source.*companion;
    if (!field.present()) return std::nullopt;
    if (field.isNone()) return SqlValue(nullptr);
    return Traits::toSql(field.value());
  }

  std::string companionText(const Companion& source) const {
    const Value<Base>& field = source.*companion;
    if (!field.present()) return "Value.absent()";
    return "Value(" + (field.isNone() ? std::string("null") : Traits::text(field.value())) + ")";
  }
};

}  // namespace detail

// One field of a table as its table file declares it: the column's SQL name,
// the row and companion members, and the SQL default and constraint. The
// kind and nullability follow from the row member's type.
//
//   {"balance", &DriftAccount::balance, &AccountsCompanion::balance, 0.0}
template <class Row, class Companion>
class FieldDeclaration {
 public:
  using Access = std::variant<
      detail::FieldAccess<Row, Companion, std::string>, detail::FieldAccess<Row, Companion, std::optional<std::string>>,
      detail::FieldAccess<Row, Companion, double>, detail::FieldAccess<Row, Companion, std::optional<double>>,
      detail::FieldAccess<Row, Companion, std::int64_t>,
      detail::FieldAccess<Row, Companion, std::optional<std::int64_t>>, detail::FieldAccess<Row, Companion, bool>,
      detail::FieldAccess<Row, Companion, std::optional<bool>>>;

  template <class M, class Base = typename detail::MemberShape<M>::Base>
  FieldDeclaration(std::string sqlName, M Row::*row, Value<Base> Companion::*companion,
                   std::optional<std::type_identity_t<Base>> defaultValue = std::nullopt, std::string constraint = {})
      : column_(std::move(sqlName), FieldTraits<Base>::kKind, detail::MemberShape<M>::kNullable,
                defaultValue ? std::optional<std::string>(sqlDefaultLiteral(*defaultValue)) : std::nullopt,
                std::move(constraint)),
        access_(detail::FieldAccess<Row, Companion, M>{row, companion}) {}

  // For a table without companion.
  template <class M, class Base = typename detail::MemberShape<M>::Base>
  FieldDeclaration(std::string sqlName, M Row::*row, std::optional<std::type_identity_t<Base>> defaultValue = std::nullopt,
                   std::string constraint = {})
      : FieldDeclaration(std::move(sqlName), row, static_cast<Value<Base> Companion::*>(nullptr),
                         std::move(defaultValue), std::move(constraint)) {}

  const Column& column() const { return column_; }
  const Access& access() const { return access_; }

 private:
  Column column_;
  Access access_;
};

}  // namespace vandrelle
