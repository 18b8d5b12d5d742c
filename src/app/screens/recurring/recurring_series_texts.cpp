/*
 * Builds the strings a series card shows and the entries of its menu, from a RecurringTransaction
 * and a currency symbol alone, with no GTK involved; the card calls them when built and at each
 * opening of its menu.
 */
#include "app/screens/recurring/recurring_series_texts.h"

#include "platform/format/date_text.h"
#include "platform/format/first_letter.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle {

std::string seriesScheduleLine(const RecurringTransaction& series) {
  return upperCaseFirst(series.frequency()) + "  \u2022  First: " + formatDateSkeleton(series.nextDate(), "yMMMd");
}

std::string seriesAmountText(const RecurringTransaction& series, const std::string& symbol) {
  return (series.isIncome() ? "+" : "-") + symbol + formatFixed(series.amount(), 2);
}

std::vector<RecurringMenuEntry> seriesMenuEntries(bool isActive) {
  return {{RecurringAction::edit, "Edit"},
          {RecurringAction::toggleActive, isActive ? "Pause" : "Resume"},
          {RecurringAction::remove, "Delete"}};
}

}  // namespace vandrelle
