#pragma once

#include <nlohmann/json.hpp>

namespace vandrelle {

// What the reports return: plain maps with text keys, in the order each
// report gives them, built anew on every call. Amounts are doubles in the
// base currency.
//
//   net-worth series:  {"month": "yyyy-MM", "netWorth": 1250.0}
//   monthly report:    {"month": "yyyy-MM", "income": 900.0, "expenses": 410.5}
using ReportRow = nlohmann::ordered_json;

// Category name (as stored in the transactions) → total, largest first.
using CategoryTotals = nlohmann::ordered_json;

}  // namespace vandrelle
