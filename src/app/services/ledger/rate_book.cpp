/*
 * Holds conversion factors per direction and converts with them without leaving memory.
 * MissingRates carries the pairs a job lacked, with a message that lists them.
 */
#include "app/services/ledger/rate_book.h"

#include <utility>

namespace vandrelle {
namespace {

std::string describe(const std::set<CurrencyPair>& pairs) {
  std::string text = "Exchange rates not loaded:";
  // The set is ordered by from and then to, e.g. " EUR->USD GBP->USD".
  for (const auto& pair : pairs) text += " " + pair.from + "->" + pair.to;
  return text;
}

}  // namespace

MissingRates::MissingRates(std::set<CurrencyPair> pairs)
    : std::runtime_error(describe(pairs)), pairs_(std::move(pairs)) {}

void RateBook::add(const CurrencyPair& pair, double factor) { factors_[pair] = factor; }

void RateBook::addAll(const RateBook& other) {
  for (const auto& [pair, factor] : other.factors_) factors_[pair] = factor;
}

std::optional<double> RateBook::tryConvert(const std::string& from, const std::string& to,
                                           double amount) const {
  // Identity pairs return before the map, so no factor needs storing for them.
  if (from == to) return amount;
  const auto found = factors_.find(CurrencyPair{from, to});
  // Factors are directional: EUR->USD does not serve USD->EUR.
  if (found == factors_.end()) return std::nullopt;
  // A factor of 1.1 turns 100 into 110.
  return amount * found->second;
}

}  // namespace vandrelle
