#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/asset_class.h"

namespace vandrelle::holding_sheet {

// The account type whose holdings are debts; it decides the sheet's wording.
inline constexpr char kLiabilityAccountType[] = "line_of_credit";

bool isLiabilityAccount(std::string_view accountType);

// The visible classes an account of `accountType` may hold, in their order:
// a line of credit its liabilities; a brokerage account the classes that
// are no liability and either use no appreciation rate or are "cash"; an
// equity account the non-liabilities "real_estate", "private_equity" and
// those that use a rate; any other type every class that is no liability.
std::vector<AssetClass> offeredClasses(const std::vector<AssetClass>& visible, std::string_view accountType);

// A stored class written loosely, brought to a catalogue id: trimmed, lower
// case, "-" as "_"; then "crypto" is "cryptos", text with both "private"
// and "equity" is "private_equity", text with "real estate" is
// "real_estate", any other has every blank replaced by "_".
std::string normalizeClassId(std::string_view text);

// The class the sheet opens on: the edited holding's class (normalised)
// when it is offered, else the first offered class, else "loan" for a line
// of credit and "stocks" for any other account.
std::string initialClassId(const std::optional<std::string>& editedClass, const std::vector<AssetClass>& offered,
                           std::string_view accountType);

// The id a class menu stands for when it yields nothing: the first offered
// class, else "loan" or "stocks" as above.
std::string fallbackClassId(const std::vector<AssetClass>& offered, std::string_view accountType);

}  // namespace vandrelle::holding_sheet
