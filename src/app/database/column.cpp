/*
 * Builds the SQL column definitions of store tables and their text helpers; the constructor
 * derives the field name from the SQL name, and a flag column always gets a CHECK on 0 and 1 in
 * place of any given constraint.
 */
#include "app/database/column.h"

#include "platform/text/ascii.h"

namespace vandrelle {

Column::Column(std::string name, FieldKind kind, bool nullable, std::optional<std::string> defaultLiteral,
               std::string constraint)
    : name_(std::move(name)),
      getter_(lowerCamelCase(name_)),
      kind_(kind),
      nullable_(nullable),
      defaultLiteral_(std::move(defaultLiteral)),
      constraint_(kind == FieldKind::Boolean ? "CHECK (\"" + name_ + "\" IN (0, 1))" : std::move(constraint)) {}

std::string_view Column::sqlType() const {
  switch (kind_) {
    case FieldKind::Text:
      return "TEXT";
    case FieldKind::Real:
      return "REAL";
    case FieldKind::Integer:
    case FieldKind::Boolean:
      // Integer and flag columns, and any value outside the four kinds, get INTEGER.
      break;
  }
  return "INTEGER";
}

std::string Column::definition() const {
  std::string text = "\"" + name_ + "\" ";
  text += sqlType();
  text += nullable_ ? " NULL" : " NOT NULL";
  if (defaultLiteral_) text += " DEFAULT " + *defaultLiteral_;
  // A flag column with default 0 gives "is_envelope_budget" INTEGER NOT NULL DEFAULT 0 CHECK
  // ("is_envelope_budget" IN (0, 1)).
  if (!constraint_.empty()) text += " " + constraint_;
  return text;
}

std::string lowerCamelCase(std::string_view sqlName) {
  std::string result;
  result.reserve(sqlName.size());
  for (std::size_t i = 0; i < sqlName.size(); ++i) {
    const char c = sqlName[i];
    if (c == '_' && i + 1 < sqlName.size() && isAsciiLetter(sqlName[i + 1])) {
      // The ++i consumes the letter, so "a_1" and a trailing "_" stay as they are.
      result += asciiUpper(sqlName[++i]);
    } else {
      result += c;
    }
  }
  return result;
}

std::string sqlTextLiteral(std::string_view text) {
  std::string literal = "'";
  for (char c : text) {
    literal += c;
    // Each quote is doubled; an empty text gives ''.
    if (c == '\'') literal += '\'';
  }
  return literal + "'";
}

}  // namespace vandrelle
