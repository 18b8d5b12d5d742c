/*
 * Lists the holding roles with their header aliases and turns the column indexes that findColumns
 * returns into a HoldingColumns.
 */
#include "app/services/data_exchange/holding_columns.h"

#include <array>

namespace vandrelle {
namespace {

// Entries must stay in the order of the members of HoldingColumns, because findHoldingColumns
// reads the result by position. The trailing comments name the member each entry fills. Some
// aliases overlap across roles ("account" and "account type", "value" and "market value"), so
// which header a role takes is up to findColumns.
const std::array<ColumnRole, 14> kRoles{{
    {{"date", "month", "data"}},  // date
    {{"ticker", "symbol", "security", "asset"}},  // ticker
    {{"isin", "cusip"}},  // isin
    {{"name", "description", "asset name", "security name"}},  // name
    {{"asset class", "class", "type", "category"}},  // asset class
    {{"units", "shares", "quantity", "position"}},  // units
    {{"price", "market price", "unit price", "nav"}},  // price
    {{"market value", "value", "total value", "position value"}},  // market value
    {{"currency", "curr"}},  // currency
    {{"rate", "appreciation", "interest", "growth"}},  // rate
    {{"rate period", "appreciation period", "interest period", "period"}},  // rate period
    {{"account", "portfolio", "wallet", "broker"}},  // account
    {{"account type", "portfolio type", "wallet type", "broker type"}},  // account type
    {{"source", "snapshot source"}},  // source
}};

}  // namespace

std::span<const ColumnRole> holdingColumnRoles() { return kRoles; }

HoldingColumns findHoldingColumns(std::span<const std::string> headers) {
  // Indexed by position in kRoles: a new role has to be added to kRoles, to this list and to
  // HoldingColumns together.
  const std::vector<int> c = findColumns(headers, kRoles);
  return HoldingColumns{
      .date = c[0],
      .ticker = c[1],
      .isin = c[2],
      .name = c[3],
      .assetClass = c[4],
      .units = c[5],
      .price = c[6],
      .marketValue = c[7],
      .currency = c[8],
      .rate = c[9],
      .ratePeriod = c[10],
      .account = c[11],
      .accountType = c[12],
      .source = c[13],
  };
}

}  // namespace vandrelle
