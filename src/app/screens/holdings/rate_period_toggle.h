#pragma once

#include <string>

namespace vandrelle::holding_sheet {

// The rate text after the "Annual" / "Monthly" toggle moved from one period
// to the other: annual to monthly divides by 12 and keeps 4 decimals (3.5
// gives "0.2917"), monthly to annual multiplies by 12 and keeps 2 (0.2917
// gives "3.50"). Pressing the side already selected, or a text that does
// not read as a number, gives the text unchanged.
std::string toggledRateText(const std::string& rateText, bool wasAnnual, bool nowAnnual);

}  // namespace vandrelle::holding_sheet
