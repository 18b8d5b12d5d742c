#pragma once

#include <string>

#include "app/widgets/charts/allocation_side.h"

namespace vandrelle {

// The name an allocation donut shows for a grouping key (an asset class, an
// account type or one of the donuts' own keys such as "overdraft"). Empty
// text is "Unknown". Otherwise the lower-cased key is looked up in a fixed
// table of the side's well-known keys ("cryptocurrency" is "Cryptos" among
// the assets, "credit_card_debt" is "Credit Card" among the debts); any
// other key is split at each run of underscores and white space, each piece
// starts with a capital, and the pieces are joined by single spaces:
// "student_loan" gives "Student Loan", "_x" gives " X".
//
// Threads: any.
std::string labelForAssetClass(const std::string& key, AllocationSide side);

}  // namespace vandrelle
