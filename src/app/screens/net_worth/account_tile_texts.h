#pragma once

#include <cstdint>
#include <string>

#include "app/models/account.h"

namespace vandrelle::net_worth {

// What an account's tile on the net-worth page says and shows.

// institution + " • " + the type with its first character in upper case +
// " • " + the currency code: "Bank • Checking • EUR", " • Line_of_credit •
// USD" without an institution.
std::string accountSubtitle(const Account& account);

// The tile's one accessible name: its visible texts that are not empty, the
// name, the subtitle's parts (joined by " • ") and the balance, joined by ", ":
// "Broker, Broker • EUR, €0.00" without an institution.
std::string accountTileName(const Account& account);

// The symbol of the account's own currency and the balance with exactly two
// decimals, no grouping: "$-12.50", "€1234.00".
std::string accountBalanceText(const Account& account);

// Whether the balance shows in the success colour (0 or more) rather than
// the danger one.
bool showsAsGain(const Account& account);

// The icon of a type: wallet, piggy bank, house with office building,
// credit card; the rising trend line for "broker" and any other type.
std::uint32_t accountTypeIcon(const std::string& type);

}  // namespace vandrelle::net_worth
