#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vandrelle {

// The four kinds of stored values. Flags are INTEGER columns restricted to 0
// and 1; every other kind maps to its own SQL type.
enum class FieldKind { Text, Real, Integer, Boolean };

// One column of a store table: its SQL name, the field name under which rows,
// companions and integrity messages know it, and its column definition.
//
// Threads: immutable after its table is built; safe to share.
class Column {
 public:
  // `defaultLiteral` is already SQL text ('EUR', 0.0, 4287322667);
  // `constraint` is empty when the column has none. A flag column gets its
  // CHECK constraint from its kind.
  Column(std::string name, FieldKind kind, bool nullable, std::optional<std::string> defaultLiteral,
         std::string constraint);

  const std::string& name() const { return name_; }
  const std::string& table() const { return table_; }
  const std::string& getter() const { return getter_; }
  FieldKind kind() const { return kind_; }
  bool nullable() const { return nullable_; }
  const std::optional<std::string>& defaultLiteral() const { return defaultLiteral_; }
  const std::string& constraint() const { return constraint_; }
  std::string_view sqlType() const;

  // Not nullable and without a default: an insert must carry it.
  bool required() const { return !nullable_ && !defaultLiteral_; }

  // `"balance" REAL NOT NULL DEFAULT 0.0`: used by CREATE TABLE and by the
  // upgrade steps that add a column.
  std::string definition() const;

 private:
  friend class TableDefinition;  // sets the owning table's name

  std::string name_;
  std::string table_;
  std::string getter_;
  FieldKind kind_;
  bool nullable_;
  std::optional<std::string> defaultLiteral_;
  std::string constraint_;
};

// "last_synced" gives "lastSynced": each underscore followed by an ASCII
// letter becomes that letter in upper case, whatever the locale.
std::string lowerCamelCase(std::string_view sqlName);

// 'it''s': a text as an SQL string literal.
std::string sqlTextLiteral(std::string_view text);

}  // namespace vandrelle
