#include "app/services/ledger/account_total_function.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/sql/sql_error.h"

namespace vandrelle {
namespace {

bool sameText(sqlite3_value* value, sqlite3_value* other) {
  if (sqlite3_value_type(value) != SQLITE_TEXT || sqlite3_value_type(other) != SQLITE_TEXT) return false;
  const auto* text = sqlite3_value_text(value);
  const auto* otherText = sqlite3_value_text(other);
  const int bytes = sqlite3_value_bytes(value);
  return bytes == sqlite3_value_bytes(other) && std::memcmp(text, otherText, static_cast<std::size_t>(bytes)) == 0;
}

// One sum under way. The own currency is the same for every row of a sum,
// so its text is kept from the first row: a bound text carries no
// terminator, and asking SQLite for it row by row made it copy the text
// into fresh memory every time (a fifth of what a write on the largest
// account cost). A currency too long to keep, or no text, is compared row by
// row as it comes. SQLite hands the state over zeroed, never constructed:
// every member starts at zero.
struct TotalState {
  static constexpr int kKeptBytes = 16;
  AccountTotals totals;
  bool ownRead;
  bool ownKept;
  int ownBytes;
  unsigned char own[kKeptBytes];
};

void keepOwnCurrency(TotalState& state, sqlite3_value* own) {
  state.ownRead = true;
  if (sqlite3_value_type(own) != SQLITE_TEXT) return;
  const auto* text = sqlite3_value_text(own);
  const int bytes = sqlite3_value_bytes(own);
  if (!text || bytes > TotalState::kKeptBytes) return;
  std::memcpy(state.own, text, static_cast<std::size_t>(bytes));
  state.ownBytes = bytes;
  state.ownKept = true;
}

bool inOwnCurrency(const TotalState& state, sqlite3_value* currency, sqlite3_value* own) {
  if (!state.ownKept) return sameText(currency, own);
  if (sqlite3_value_type(currency) != SQLITE_TEXT) return false;
  const auto* text = sqlite3_value_text(currency);
  return sqlite3_value_bytes(currency) == state.ownBytes &&
         std::memcmp(text, state.own, static_cast<std::size_t>(state.ownBytes)) == 0;
}

void stepTotal(sqlite3_context* context, int, sqlite3_value** values) {
  auto* state = static_cast<TotalState*>(sqlite3_aggregate_context(context, sizeof(TotalState)));
  if (!state) return sqlite3_result_error_nomem(context);
  if (!state->ownRead) keepOwnCurrency(*state, values[3]);
  auto& totals = state->totals;
  ++totals.rows;
  const int amountType = sqlite3_value_type(values[0]);
  if ((amountType != SQLITE_FLOAT && amountType != SQLITE_INTEGER) || sqlite3_value_type(values[1]) != SQLITE_INTEGER) {
    ++totals.oddRows;
    return;
  }
  if (!inOwnCurrency(*state, values[2], values[3])) {
    ++totals.foreignRows;
    return;
  }
  const double amount = sqlite3_value_double(values[0]);
  totals.own += sqlite3_value_int64(values[1]) != 0 ? amount : -amount;
}

void appendNumber(std::string& text, auto number) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  text.append(digits, written.ptr);
}

void finishTotal(sqlite3_context* context) {
  const auto* state = static_cast<TotalState*>(sqlite3_aggregate_context(context, 0));
  const AccountTotals none;
  const AccountTotals* totals = state ? &state->totals : &none;  // no state: no rows
  std::string text;
  appendNumber(text, totals->own);  // shortest text that reads back the same
  text += ' ';
  appendNumber(text, totals->foreignRows);
  text += ' ';
  appendNumber(text, totals->oddRows);
  text += ' ';
  appendNumber(text, totals->rows);
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

template <class Number>
std::string_view readNumber(std::string_view text, Number& number) {
  const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
  if (read.ec != std::errc()) throw std::runtime_error("Not an account total: " + std::string(text));
  return text.substr(static_cast<std::size_t>(read.ptr - text.data()));
}

std::string_view afterSpace(std::string_view text) {
  if (text.empty() || text.front() != ' ') throw std::runtime_error("Not an account total");
  return text.substr(1);
}

}  // namespace

void registerAccountTotalFunction(SqlSession& session) {
  const int result = sqlite3_create_function_v2(session.handle(), "account_total", 4,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                                nullptr, stepTotal, finishTotal, nullptr);
  if (result != SQLITE_OK) throw SqlError(result, sqlite3_errmsg(session.handle()));
}

AccountTotals readAccountTotals(std::string_view text) {
  AccountTotals totals;
  text = readNumber(text, totals.own);
  text = readNumber(afterSpace(text), totals.foreignRows);
  text = readNumber(afterSpace(text), totals.oddRows);
  text = readNumber(afterSpace(text), totals.rows);
  if (!text.empty()) throw std::runtime_error("Not an account total");
  return totals;
}

}  // namespace vandrelle
