#pragma once

#include <string_view>

namespace vandrelle {

// Whether a row of a single amount column is income, from its type cell and
// the sign of its amount (not 0). Lower-cased, the cell makes it an expense
// when it holds "debit" or "expense" anywhere, or "out", "outgoing" or
// "outflow" as a whole word; else income when it holds "credit" or "income"
// anywhere, or "in", "incoming" or "inflow" as a whole word; else the sign
// decides. So a negative "Standing order" or "Online purchase" stays an
// expense, and "Transfer in" is income whatever the sign.
//
// Threads: any.
bool isIncomeByTypeCell(std::string_view typeCell, double amount);

}  // namespace vandrelle
