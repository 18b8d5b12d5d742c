#include "app/screens/holdings/holding_currencies.h"

#include <algorithm>

namespace vandrelle::holding_sheet {

std::vector<std::string> holdingCurrencyMenu(const std::string& current) {
  std::vector<std::string> codes{"EUR", "USD", "GBP", "CHF", "JPY", "CAD", "AUD", "SEK", "NOK", "DKK", "PLN",
                                 "CZK", "HUF", "RON", "INR", "BRL", "CNY", "KRW", "TRY", "MXN", "SGD"};
  if (!current.empty() && std::find(codes.begin(), codes.end(), current) == codes.end()) codes.push_back(current);
  return codes;
}

}  // namespace vandrelle::holding_sheet
