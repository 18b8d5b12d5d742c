/*
 * Checks how header rows map to column roles for transaction and holding imports. Each header cell
 * is normalized with normalizeHeader, passed to findTransactionColumns or findHoldingColumns, and
 * the per-role column indexes are turned back into a list of role names per column. That way every
 * case states the full reading of a row, including a column that serves several roles and a column
 * that serves none. A third test checks that, on the two export headers, findColumns picks the
 * same column for each role as findHeaderIndex does with that role's aliases alone.
 */
#include "app/services/data_exchange/column_finder.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/holding_columns.h"
#include "app/services/data_exchange/transaction_columns.h"

namespace vandrelle {
namespace {

// Keeps one normalized header per cell in the same order, so the column indexes found refer to the
// original cells.
std::vector<std::string> normalized(const std::vector<std::string>& cells) {
  std::vector<std::string> headers;
  for (const auto& cell : cells) headers.push_back(normalizeHeader(cell));
  return headers;
}

// The roles of a header row, column by column: each column's role names in
// the order of the role table, "" for a column no role reads. A role without
// any column is left out, so a case shows every role the file answers.
template <std::size_t N>
std::vector<std::string> rolesByColumn(std::size_t columnCount, const std::array<int, N>& columnOfRole,
                                       const std::array<const char*, N>& roleNames) {
  // One entry per column, empty until a role claims it, so columns no role reads stay "".
  std::vector<std::string> roles(columnCount);
  for (std::size_t r = 0; r < N; ++r) {
    const int column = columnOfRole[r];
    // A negative index means the role found no column, and that role is left out.
    if (column < 0) continue;
    // at() throws if a role points past the row, which fails the test instead of writing out of
    // bounds.
    std::string& names = roles.at(static_cast<std::size_t>(column));
    // Names are joined with single spaces in role-table order; a column read by account,
    // accountType and type becomes "account accountType type".
    names += (names.empty() ? "" : " ") + std::string(roleNames[r]);
  }
  return roles;
}

// The index list and the name list must stay in the same order and both hold 14 entries; adding a
// field means updating both lists and the template count.
std::vector<std::string> transactionRoles(const std::vector<std::string>& cells) {
  const TransactionColumns c = findTransactionColumns(normalized(cells));
  return rolesByColumn<14>(
      cells.size(),
      {c.date, c.description, c.amount, c.debit, c.credit, c.currency, c.account, c.accountType, c.type,
       c.category, c.linkedHoldingId, c.linkedHoldingSymbol, c.linkedHoldingName, c.linkedHoldingAccount},
      {"date", "description", "amount", "debit", "credit", "currency", "account", "accountType", "type",
       "category", "linkedId", "linkedSymbol", "linkedName", "linkedAccount"});
}

// Same mapping for holdings, over its own 14 roles.
std::vector<std::string> holdingRoles(const std::vector<std::string>& cells) {
  const HoldingColumns c = findHoldingColumns(normalized(cells));
  return rolesByColumn<14>(cells.size(),
                           {c.date, c.ticker, c.isin, c.name, c.assetClass, c.units, c.price, c.marketValue,
                            c.currency, c.rate, c.ratePeriod, c.account, c.accountType, c.source},
                           {"date", "ticker", "isin", "name", "assetClass", "units", "price", "marketValue",
                            "currency", "rate", "ratePeriod", "account", "accountType", "source"});
}

struct HeaderRoleCase {
  const char* label;
  std::vector<std::string> headers;
  // Space-joined role names, or "" where the column serves no role.
  std::vector<std::string> roles;  // per column, as rolesByColumn writes them
};

// Each role takes the leftmost header equal to one of its aliases, else the
// leftmost header containing one, whichever roles that header serves already.
TEST(ColumnFinder, TransactionHeaderRowsGiveEachColumnItsRoles) {
  // Each case lists the expected roles for every column of its header row; the cases differ mostly
  // in where an exact alias sits relative to a contained one.
  const std::vector<HeaderRoleCase> cases = {
      {"an exact amount header wins over a value date left of it",
       {"Booking Date", "Value Date", "Description", "Amount"},
       {"date", "", "description", "amount"}},
      {"without an amount header the value date is also the amount",
       {"Booking Date", "Value Date", "Description", "Betrag"},
       {"date", "amount", "description", ""}},
      {"account type without type is also the account and the direction",
       {"Date", "Description", "Amount", "Account Type"},
       {"date", "description", "amount", "account accountType type"}},
      {"account type left of type",
       {"Date", "Description", "Amount", "Account Type", "Type"},
       {"date", "description", "amount", "account accountType", "type"}},
      {"account type left of account",
       {"Date", "Description", "Amount", "Account Type", "Account"},
       {"date", "description", "amount", "accountType type", "account"}},
      {"contained aliases when no header is exact",
       {"Transaction Date", "Payee Name", "Amount EUR", "Card Number"},
       {"date", "description", "amount", "account"}},
      {"defaults without matching headers", {"x", "y", "z"}, {"date", "description", "amount"}},
      {"debit and credit leave no amount column",
       {"Date", "Payee", "Debit", "Credit"},
       {"date", "description", "debit", "credit"}},
      {"the transactions export",
       {"Date", "Description", "Original Description", "Category", "Amount", "Type", "Currency", "Account",
        "Account Type", "Tags", "Reconciled", "Linked Holding Id", "Linked Holding Symbol", "Linked Holding Name",
        "Linked Holding Account"},
       {"date", "description", "", "category", "amount", "type", "currency", "account", "accountType", "", "",
        "linkedId", "linkedSymbol", "linkedName", "linkedAccount"}},
  };
  // EXPECT rather than ASSERT, so every failing case reports under its own label.
  for (const auto& c : cases) EXPECT_EQ(c.roles, transactionRoles(c.headers)) << c.label;
}

TEST(ColumnFinder, HoldingHeaderRowsGiveEachColumnItsRoles) {
  const std::vector<HeaderRoleCase> cases = {
      {"the holdings export",
       {"Date", "Ticker", "Name", "Asset Class", "Units", "Price", "Market Value", "Currency", "Appreciation Rate",
        "Appreciation Rate Period", "Account", "Account Type", "Source"},
       {"date", "ticker", "name", "assetClass", "units", "price", "marketValue", "currency", "rate", "ratePeriod",
        "account", "accountType", "source"}},
      {"a broker statement names the security once, for ticker and name",
       {"Statement date", "Portfolio", "ISIN", "Security name", "Asset type", "Quantity", "Price", "Market value",
        "Currency"},
       {"date", "account", "isin", "ticker name", "assetClass", "units", "price", "marketValue", "currency"}},
      {"account type left of an account header that only contains the alias",
       {"Date", "Ticker", "Account Type", "Account No", "Units"},
       {"date", "ticker", "assetClass account accountType", "", "units"}},
      {"account type left of an exact account header",
       {"Date", "Ticker", "Account Type", "Account", "Units"},
       {"date", "ticker", "assetClass accountType", "account", "units"}},
      {"asset class left of a ticker header that only contains an alias",
       {"Date", "Asset Class", "Ticker Symbol", "Units", "Price"},
       {"date", "ticker assetClass", "", "units", "price"}},
      {"asset class left of an exact ticker header",
       {"Date", "Asset Class", "Ticker", "Units", "Price"},
       {"date", "assetClass", "ticker", "units", "price"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.roles, holdingRoles(c.headers)) << c.label;
}

// Each role of an export header is the leftmost header that holds one of its
// aliases, as a rule without exact names first would read it.
TEST(ColumnFinder, ExportHeadersReadAsTheContainsRuleReadsThem) {
  // Pairs each export header with the role table it is read by; each table's aliases go to both
  // finders.
  const struct {
    std::vector<std::string> cells;
    std::span<const ColumnRole> roles;
  } exports[] = {
      {{"Date", "Description", "Original Description", "Category", "Amount", "Type", "Currency", "Account",
        "Account Type", "Tags", "Reconciled", "Linked Holding Id", "Linked Holding Symbol", "Linked Holding Name",
        "Linked Holding Account"},
       transactionColumnRoles()},
      {{"Date", "Ticker", "Name", "Asset Class", "Units", "Price", "Market Value", "Currency", "Appreciation Rate",
        "Appreciation Rate Period", "Account", "Account Type", "Source"},
       holdingColumnRoles()},
  };
  for (const auto& e : exports) {
    const auto headers = normalized(e.cells);
    // Column indexes come back in role order, one per entry of e.roles.
    const auto columns = findColumns(headers, e.roles);
    for (std::size_t r = 0; r < e.roles.size(); ++r) {
      // The second cell ("Description" or "Ticker") tells the two exports apart in the failure
      // message.
      EXPECT_EQ(findHeaderIndex(headers, e.roles[r].aliases), columns[r]) << e.cells[1] << " role " << r;
    }
  }
}

}  // namespace
}  // namespace vandrelle
