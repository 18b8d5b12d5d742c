/*
 * Maps a normalised header row to transaction columns. findColumns matches the aliases of
 * kTransactionRoles, and the roles' order fixes which index in its result belongs to which member.
 * Date and description then fall back to columns 0 and 1. The amount falls back to column 2 only
 * when the file has neither a debit nor a credit column.
 */
#include "app/services/data_exchange/transaction_columns.h"

#include <array>

namespace vandrelle {
namespace {

// The order of these 14 roles must match c[0] to c[13] below and the order of the members of
// TransactionColumns.
const std::array<ColumnRole, 14> kTransactionRoles{{
    {{"date", "booking date", "value date", "data"}},  // date
    {{"description", "desc", "merchant", "name", "payee", "details", "narrative"}},  // description
    {{"amount", "importo", "value", "transaction amount"}},  // amount
    {{"debit", "withdrawal", "outflow"}},  // debit
    {{"credit", "deposit", "inflow"}},  // credit
    {{"currency", "curr"}},  // currency
    {{"account", "acc", "wallet", "iban", "card"}},  // account
    {{"account type"}},  // account type
    {{"type", "direction", "operation"}},  // type
    {{"category", "categ"}},  // category
    {{"linked holding id", "linked debt id"}},  // linked holding id
    {{"linked holding symbol", "linked debt symbol"}},  // linked holding symbol
    {{"linked holding name", "linked debt name"}},  // linked holding name
    {{"linked holding account", "linked debt account"}},  // linked holding account
}};

// A negative column means the role was not found.
int orDefault(int column, int fallback) { return column >= 0 ? column : fallback; }

}  // namespace

std::span<const ColumnRole> transactionColumnRoles() { return kTransactionRoles; }

TransactionColumns findTransactionColumns(std::span<const std::string> headers) {
  const std::vector<int> c = findColumns(headers, kTransactionRoles);
  TransactionColumns columns{
      .date = orDefault(c[0], 0),
      .description = orDefault(c[1], 1),
      .amount = c[2],
      .debit = c[3],
      .credit = c[4],
      .currency = c[5],
      .account = c[6],
      .accountType = c[7],
      .type = c[8],
      .category = c[9],
      .linkedHoldingId = c[10],
      .linkedHoldingSymbol = c[11],
      .linkedHoldingName = c[12],
      .linkedHoldingAccount = c[13],
  };
  // With headers "when,what,sum", no alias matches, so date is 0, description 1 and amount 2. A
  // file with a debit column keeps the amount it found, or -1.
  if (columns.debit < 0 && columns.credit < 0) columns.amount = orDefault(columns.amount, 2);
  return columns;
}

}  // namespace vandrelle
