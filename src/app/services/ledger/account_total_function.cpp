#include "app/services/ledger/account_total_function.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
// every member starts at zero, and SQLite calls finishTotal once for every
// state it made, also when the statement stops early.
struct AccountTotalState {
  static constexpr int kKeptBytes = 16;
  double own;
  std::int64_t foreignRows;
  std::int64_t oddRows;
  std::int64_t rows;
  std::vector<ForeignSum>* foreign;  // owned; made at the first foreign row, deleted by finishTotal
  bool ownRead;
  bool ownKept;
  int ownBytes;
  unsigned char ownText[kKeptBytes];
};

void keepOwnCurrency(AccountTotalState& state, sqlite3_value* own) {
  state.ownRead = true;
  if (sqlite3_value_type(own) != SQLITE_TEXT) return;
  const auto* text = sqlite3_value_text(own);
  const int bytes = sqlite3_value_bytes(own);
  if (!text || bytes > AccountTotalState::kKeptBytes) return;
  std::memcpy(state.ownText, text, static_cast<std::size_t>(bytes));
  state.ownBytes = bytes;
  state.ownKept = true;
}

bool inOwnCurrency(const AccountTotalState& state, sqlite3_value* currency, sqlite3_value* own) {
  if (!state.ownKept) return sameText(currency, own);
  if (sqlite3_value_type(currency) != SQLITE_TEXT) return false;
  const auto* text = sqlite3_value_text(currency);
  return sqlite3_value_bytes(currency) == state.ownBytes &&
         std::memcmp(text, state.ownText, static_cast<std::size_t>(state.ownBytes)) == 0;
}

// Adds a row of another currency to its currency's sum; the few currencies
// of an account are looked for one by one.
void addForeignRow(AccountTotalState& state, sqlite3_value* currency, double amount) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(currency));
  const std::string_view code(text ? text : "", text ? static_cast<std::size_t>(sqlite3_value_bytes(currency)) : 0);
  if (!state.foreign) state.foreign = new std::vector<ForeignSum>();
  for (auto& entry : *state.foreign) {
    if (entry.currency == code) {
      entry.sum += amount;
      return;
    }
  }
  state.foreign->push_back({std::string(code), amount});
}

void stepTotal(sqlite3_context* context, int, sqlite3_value** values) {
  auto* state = static_cast<AccountTotalState*>(sqlite3_aggregate_context(context, sizeof(AccountTotalState)));
  if (!state) return sqlite3_result_error_nomem(context);
  if (!state->ownRead) keepOwnCurrency(*state, values[3]);
  ++state->rows;
  const int amountType = sqlite3_value_type(values[0]);
  if ((amountType != SQLITE_FLOAT && amountType != SQLITE_INTEGER) || sqlite3_value_type(values[1]) != SQLITE_INTEGER) {
    ++state->oddRows;
    return;
  }
  const double amount = sqlite3_value_double(values[0]);
  const double signedAmount = sqlite3_value_int64(values[1]) != 0 ? amount : -amount;
  if (inOwnCurrency(*state, values[2], values[3])) {
    state->own += signedAmount;
    return;
  }
  ++state->foreignRows;
  try {
    addForeignRow(*state, values[2], signedAmount);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

void appendNumber(std::string& text, auto number) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  text.append(digits, written.ptr);
}

std::string accountTotalsText(const AccountTotalState& state) {
  std::string text;
  appendNumber(text, state.own);  // shortest text that reads back the same
  for (const auto count : {state.foreignRows, state.oddRows, state.rows}) {
    text += ' ';
    appendNumber(text, count);
  }
  if (!state.foreign) return text;
  for (const auto& entry : *state.foreign) {
    text += ' ';
    appendNumber(text, entry.sum);
    text += ' ';
    appendNumber(text, entry.currency.size());
    text += ' ';
    text += entry.currency;
  }
  return text;
}

void finishTotal(sqlite3_context* context) {
  auto* state = static_cast<AccountTotalState*>(sqlite3_aggregate_context(context, 0));
  const AccountTotalState none{};
  try {
    const std::string text = accountTotalsText(state ? *state : none);  // no state: no rows
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
  if (state) {
    delete state->foreign;
    state->foreign = nullptr;
  }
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
  while (!text.empty()) {
    ForeignSum entry;
    std::size_t bytes = 0;
    text = readNumber(afterSpace(text), entry.sum);
    text = afterSpace(readNumber(afterSpace(text), bytes));
    if (bytes > text.size()) throw std::runtime_error("Not an account total");
    entry.currency = std::string(text.substr(0, bytes));
    text = text.substr(bytes);
    totals.foreignSums.push_back(std::move(entry));
  }
  if (totals.foreignSums.size() > static_cast<std::size_t>(totals.foreignRows))
    throw std::runtime_error("Not an account total");
  return totals;
}

}  // namespace vandrelle
