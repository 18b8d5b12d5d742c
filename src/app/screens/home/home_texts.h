#pragma once

#include <cstdint>
#include <string>

#include "app/models/account.h"

namespace vandrelle {

// The texts and icons of the home dashboard's cards. GTK-free.
//
// Threads: any.

// A budget's spending against its limit, each with no decimals and no
// grouping: "€120 / €400".
std::string budgetAmountsText(const std::string& symbol, double spent, double limit);

// A goal's saved and target amounts, grouped with no decimals, joined by
// `separator` (" / " on a tile, " of " on a row): "€1,250 of €5,000".
std::string goalAmountsText(const std::string& symbol, double current, double target, const std::string& separator);

// An account card's balance: its own currency's symbol and the balance with
// exactly two decimals, no grouping ("$-12.50", "$12345678.90").
std::string accountBalanceText(const Account& account);

// The Material icon of an account card by the exact type text: wallet for
// "checking", piggy bank for "savings", a rising trend for "broker", a house
// with an office building for "equity", a credit card for "line_of_credit",
// a bank building for any other.
std::uint32_t accountTypeIcon(const std::string& type);

}  // namespace vandrelle
