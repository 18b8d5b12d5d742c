/*
 * Converts the rate field's text when the period toggle moves, so the same rate is shown per month
 * or per year.
 */
#include "app/screens/holdings/rate_period_toggle.h"

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"

namespace vandrelle::holding_sheet {

std::string toggledRateText(const std::string& rateText, bool wasAnnual, bool nowAnnual) {
  if (wasAnnual == nowAnnual) return rateText;
  const auto rate = readNumber(rateText);
  if (!rate) return rateText;
  // Going back from monthly, 0.2917 × 12 = 3.5004, which shows as "3.50".
  return nowAnnual ? formatFixed(*rate * 12, 2) : formatFixed(*rate / 12, 4);
}

}  // namespace vandrelle::holding_sheet
