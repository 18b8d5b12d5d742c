#include "app/services/data_exchange/column_finder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/holding_columns.h"
#include "app/services/data_exchange/transaction_columns.h"

namespace vandrelle {
namespace {

std::vector<std::string> normalized(const std::vector<std::string>& cells) {
  std::vector<std::string> headers;
  for (const auto& cell : cells) headers.push_back(normalizeHeader(cell));
  return headers;
}

struct TransactionCase {
  const char* label;
  std::vector<std::string> headers;
  TransactionColumns columns;
};

TEST(ColumnFinder, FindsTransactionColumnsByExactNameFirst) {
  const std::vector<TransactionCase> cases = {
      {"value date left of amount",
       {"Booking Date", "Value Date", "Description", "Amount"},
       {.date = 0, .description = 2, .amount = 3}},
      {"account type without type",
       {"Date", "Description", "Amount", "Account Type"},
       {.date = 0, .description = 1, .amount = 2, .accountType = 3}},
      {"account type left of type",
       {"Date", "Description", "Amount", "Account Type", "Type"},
       {.date = 0, .description = 1, .amount = 2, .accountType = 3, .type = 4}},
      {"a contained alias when no header is exact",
       {"Transaction Date", "Payee Name", "Amount EUR", "Card Number"},
       {.date = 0, .description = 1, .amount = 2, .account = 3}},
      {"defaults without matching headers", {"x", "y", "z"}, {.date = 0, .description = 1, .amount = 2}},
      {"debit and credit leave no amount column",
       {"Date", "Payee", "Debit", "Credit"},
       {.date = 0, .description = 1, .debit = 2, .credit = 3}},
      {"the transactions export",
       {"Date", "Description", "Original Description", "Category", "Amount", "Type", "Currency", "Account",
        "Account Type", "Tags", "Reconciled", "Linked Holding Id", "Linked Holding Symbol", "Linked Holding Name",
        "Linked Holding Account"},
       {.date = 0,
        .description = 1,
        .amount = 4,
        .currency = 6,
        .account = 7,
        .accountType = 8,
        .type = 5,
        .category = 3,
        .linkedHoldingId = 11,
        .linkedHoldingSymbol = 12,
        .linkedHoldingName = 13,
        .linkedHoldingAccount = 14}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.columns, findTransactionColumns(normalized(c.headers))) << c.label;
}

TEST(ColumnFinder, FindsTheHoldingsExportColumns) {
  const auto headers = normalized({"Date", "Ticker", "Name", "Asset Class", "Units", "Price", "Market Value",
                                   "Currency", "Appreciation Rate", "Appreciation Rate Period", "Account",
                                   "Account Type", "Source"});
  const HoldingColumns expected{.date = 0,
                                .ticker = 1,
                                .name = 2,
                                .assetClass = 3,
                                .units = 4,
                                .price = 5,
                                .marketValue = 6,
                                .currency = 7,
                                .rate = 8,
                                .ratePeriod = 9,
                                .account = 10,
                                .accountType = 11,
                                .source = 12};
  EXPECT_EQ(expected, findHoldingColumns(headers));
}

// Each role of an export header is the leftmost header that holds one of its
// aliases, as a rule without exact names first would read it.
TEST(ColumnFinder, ExportHeadersReadAsTheContainsRuleReadsThem) {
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
    const auto columns = findColumns(headers, e.roles);
    for (std::size_t r = 0; r < e.roles.size(); ++r) {
      EXPECT_EQ(findHeaderIndex(headers, e.roles[r].aliases), columns[r]) << e.cells[1] << " role " << r;
    }
  }
}

}  // namespace
}  // namespace vandrelle
