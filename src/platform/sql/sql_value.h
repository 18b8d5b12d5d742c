#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vandrelle {

// One SQLite value as bound to a statement or read from a result row.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

inline bool isNull(const SqlValue& value) { return std::holds_alternative<std::nullptr_t>(value); }

// Helpers for binding optional fields: an empty optional binds NULL.
inline SqlValue sqlValue(const std::optional<std::string>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); }
inline SqlValue sqlValue(const std::optional<double>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); }
inline SqlValue sqlValue(const std::optional<std::int64_t>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); }
inline SqlValue sqlValue(std::string v) { return SqlValue(std::move(v)); }
inline SqlValue sqlValue(const char* v) { return SqlValue(std::string(v)); }
inline SqlValue sqlValue(double v) { return SqlValue(v); }
inline SqlValue sqlValue(std::int64_t v) { return SqlValue(v); }
inline SqlValue sqlValue(int v) { return SqlValue(static_cast<std::int64_t>(v)); }
inline SqlValue sqlValue(bool v) { return SqlValue(static_cast<std::int64_t>(v ? 1 : 0)); }

}  // namespace vandrelle
