/*
 * Builds the sheet's currency list, keeping a current code that the list lacks.
 */
#include "app/screens/holdings/holding_currencies.h"

#include <algorithm>

#include "app/models/currency.h"

namespace vandrelle::holding_sheet {

std::vector<std::string> holdingCurrencyMenu(const std::string& current) {
  std::vector<std::string> codes = Currency::sheetCodes();
  // An empty code, or one already listed, adds nothing.
  if (!current.empty() && std::find(codes.begin(), codes.end(), current) == codes.end()) codes.push_back(current);
  return codes;
}

}  // namespace vandrelle::holding_sheet
