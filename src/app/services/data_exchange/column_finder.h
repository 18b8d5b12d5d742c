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
// Each role is found on its own, whatever columns other roles took, so one
// column may serve several roles:
// 1. the leftmost header equal to one of the role's aliases;
// 2. else the leftmost header that contains one of them.
// Exact names come first so that "Booking Date, Value Date, Description,
// Amount" reads the amount from "Amount", not from "Value Date"; without a
// "Type" column, "Account Type" is also the direction column.
//
// Threads: any.
std::vector<int> findColumns(std::span<const std::string> headers, std::span<const ColumnRole> roles);

}  // namespace vandrelle
