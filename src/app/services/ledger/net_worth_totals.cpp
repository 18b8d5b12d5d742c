/*
 * Keeps one net-worth figure per month in the base currency. The constructor seeds the listed
 * months at zero. addHoldingValue and addBalance convert each amount through the shared
 * ConversionMemo and add it, and set overwrites a month outright. rows emits the result.
 */
#include "app/services/ledger/net_worth_totals.h"

#include <utility>

namespace vandrelle {

NetWorthTotals::NetWorthTotals(const std::vector<std::string>& months, std::string baseCurrency,
                               ConversionMemo& conversions)
    : baseCurrency_(std::move(baseCurrency)), conversions_(conversions) {
  // Seeding means a month with no holdings or balances still gets a row, at 0; a month listed
  // twice is simply set to 0 again.
  for (const auto& month : months) totals_[month] = 0.0;
}

void NetWorthTotals::addHoldingValue(const std::string& month, double value, const std::string& currency,
                                     bool isLiability) {
  const double converted = conversions_.convert(currency, baseCurrency_, value);
  // The amount is converted first and then negated, so a liability converting to 450 lowers the
  // month by 450.
  totals_[month] += isLiability ? -converted : converted;
}

void NetWorthTotals::addBalance(const std::string& month, double balance, const std::string& currency) {
  // operator[] creates an unlisted month at 0 before adding; the balance keeps the sign it was
  // given.
  totals_[month] += conversions_.convert(currency, baseCurrency_, balance);
}

void NetWorthTotals::set(const std::string& month, double total) { totals_[month] = total; }

std::vector<ReportRow> NetWorthTotals::rows() const {
  std::vector<ReportRow> rows;
  rows.reserve(totals_.size());
  // std::map yields months in string order, which becomes the row order.
  for (const auto& [month, total] : totals_) {
    ReportRow row = ReportRow::object();
    row["month"] = month;
    row["netWorth"] = total;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vandrelle
