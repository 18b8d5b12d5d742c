#pragma once

#include <string>

namespace vandrelle {

// The texts every chart prints beside its drawing. Amounts carry no decimals
// (rounded by the one rule, halves away from zero) and no grouping; an
// amount that is not finite throws std::domain_error.
//
// Threads: any.

// An amount's share of a total in percent; 0 when the total is not above 0.
double sharePercent(double amount, double total);
// The share with no decimals and "%": "42%".
std::string shareText(double amount, double total);
// A currency symbol and the amount with no decimals: "€1250", "$-40".
std::string amountText(const std::string& symbol, double amount);
// A legend row's figures: "42%  (€1250)", two spaces after the percent sign.
std::string legendFiguresText(double amount, double total, const std::string& symbol);

}  // namespace vandrelle
