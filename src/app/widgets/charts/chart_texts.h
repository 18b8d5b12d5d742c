#pragma once

#include <string>

namespace vandrelle {

// The texts every chart prints beside its drawing. Amounts carry no decimals
// (rounded by the one rule, halves away from zero) and no grouping. A sum
// of figures can run past the finite doubles: such an amount reads "∞" (or
// "-∞"), one that is not a number "0", so a chart never fails on its texts.
//
// Threads: any.

// "∞", "-∞", or "0" for an amount that is not a number.
std::string nonFiniteText(double amount);

// An amount's share of a total in percent; 0 when the total is not above 0
// and finite, or the amount or the share is not finite.
double sharePercent(double amount, double total);
// The share with no decimals and "%": "42%".
std::string shareText(double amount, double total);
// A currency symbol and the amount with no decimals: "€1250", "$-40".
std::string amountText(const std::string& symbol, double amount);
// An amount with no decimals and with grouping, as the panels' totals
// show it: "1,250".
std::string groupedWholeText(double amount);
// A legend row's figures: "42%  (€1250)", two spaces after the percent sign.
std::string legendFiguresText(double amount, double total, const std::string& symbol);

}  // namespace vandrelle
