#pragma once

#include <string>
#include <vector>

#include "app/models/recurring_transaction.h"

namespace vandrelle {

// What a series card says, GTK-free.
//
// Threads: any.

// The frequency with its first letter in upper case, "  •  First: " and the
// first date in the en_US "yMMMd" form: "Monthly  •  First: Mar 5, 2026".
std::string seriesScheduleLine(const RecurringTransaction& series);

// "+" for income or "-" for an expense, the symbol, then the amount as
// stored with exactly two decimals and no grouping: "-€12.50".
std::string seriesAmountText(const RecurringTransaction& series, const std::string& symbol);

// The entries of a card's menu, in menu order.
enum class RecurringAction { edit, toggleActive, remove };

struct RecurringMenuEntry {
  RecurringAction action;
  std::string label;

  bool operator==(const RecurringMenuEntry&) const = default;
};

// "Edit", then "Pause" for an active series or "Resume" for a paused one,
// then "Delete".
std::vector<RecurringMenuEntry> seriesMenuEntries(bool isActive);

}  // namespace vandrelle
