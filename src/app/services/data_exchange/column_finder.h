#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {

// One column an importer looks for: the header texts (normalised, see
// normalizeHeader) that name it.
struct ColumnRole {
  std::vector<std::string_view> aliases;
};

// The column of each role, in the order of `roles`; -1 for a role without one.
// Exact names first, so that a header naming one role never answers for
// another merely by containing its alias:
// 1. each role gets the leftmost header equal to one of its aliases;
// 2. each role still without a column gets the leftmost header that contains
//    one of its aliases and that no role took in step 1.
// "Booking Date, Value Date, Description, Amount" thus reads the amount from
// "Amount", not from "Value Date", and "Account Type" does not double as the
// "type" column.
//
// Threads: any.
std::vector<int> findColumns(std::span<const std::string> headers, std::span<const ColumnRole> roles);

}  // namespace vandrelle
