#pragma once

#include <cmath>

namespace vandrelle {

// Whether a price or exchange rate from a market-data answer can be used: a
// finite number above 0. Zero, negative, infinite and NaN figures make the
// answer that holds them unreadable.
// Threads: any.
inline bool isUsableFigure(double value) { return std::isfinite(value) && value > 0; }

}  // namespace vandrelle
