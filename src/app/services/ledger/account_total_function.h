#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// The SQL aggregate the balance rule sums an account's rows with, in one
// pass and one function call a row:
//   account_total(amount, is_income, currency, own_currency)
// gives the text "<own> <foreign rows> <odd rows> <rows>", then for each
// other currency in order of first appearance " <sum> <bytes> <currency>":
// the sum, in row order, of the rows in `own_currency` (the amount, negated
// for an expense), how many rows are in another currency, how many hold
// something other than a number amount and an integer direction (their
// values count for nothing useful: the caller then reads the rows one by
// one), how many rows it saw in all, and the same sum as the first, in row
// order, of the rows of each other currency (its text, `bytes` long). The
// same figures as TOTAL()s over CASE and typeof() expressions, whose
// evaluation cost more than reading the rows, in one pass where a second
// one grouped by currency cost as much again.
//
// Threads: SQL worker only; registered once per connection, when it opens.
void registerAccountTotalFunction(SqlSession& session);

struct ForeignSum {
  std::string currency;
  double sum = 0;
};

struct AccountTotals {
  double own = 0;
  std::int64_t foreignRows = 0;
  std::int64_t oddRows = 0;
  std::int64_t rows = 0;
  std::vector<ForeignSum> foreignSums;  // each other currency once, in order of first appearance
};

// The figures of account_total's text; throws std::runtime_error for any
// other text.
AccountTotals readAccountTotals(std::string_view text);

}  // namespace vandrelle
