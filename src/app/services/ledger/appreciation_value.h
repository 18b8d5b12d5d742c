#pragma once

#include "app/models/investment_holding.h"
#include "app/services/ledger/calendar_month.h"

namespace vandrelle {

// The estimated value of real-estate and private-equity holdings in months
// without a snapshot of them.
//
// Threads: any.

// Whether the holding's asset class, lower-cased, is "real_estate" or
// "private_equity" (no other class flag counts).
bool isAppreciatingHolding(const InvestmentHolding& holding);

// costBasis × (1 + annual rate / 100) ^ (D / 365.25), where D is the whole
// days (truncated toward zero) of elapsed time from the acquisition to 24
// hours before the following month starts, and the annual rate is twelve
// times a "monthly" rate (0 without a rate). The holding must have an
// acquisition date.
double appreciationValueAt(const InvestmentHolding& holding, const CalendarMonth& month);

}  // namespace vandrelle
