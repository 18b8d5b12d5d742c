#pragma once

#include <compare>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace vandrelle {

// One conversion direction between two currency codes.
struct CurrencyPair {
  std::string from;
  std::string to;
  auto operator<=>(const CurrencyPair&) const = default;
};

// Raised inside a database job that needs conversions it was not given; the
// job's transaction rolls back, and the operation fetches these rates and runs
// the job again.
class MissingRates : public std::runtime_error {
 public:
  explicit MissingRates(std::set<CurrencyPair> pairs);
  const std::set<CurrencyPair>& pairs() const { return pairs_; }

 private:
  std::set<CurrencyPair> pairs_;
};

// The conversion factors one operation has fetched, kept for the whole
// operation so that a database job converts from memory and never waits for
// the network. A factor is what ExchangeRateService::convert gives for one
// unit, so `tryConvert` yields the same number the service would for any amount.
//
// Threads: filled by the operation before a job starts; the job reads a copy.
class RateBook {
 public:
  void add(const CurrencyPair& pair, double factor);
  // Takes every factor of `other`, replacing the ones this book has.
  void addAll(const RateBook& other);

  // `amount` in `from` expressed in `to`; unchanged when both are the same
  // code; nothing when the factor was not fetched.
  std::optional<double> tryConvert(const std::string& from, const std::string& to, double amount) const;

 private:
  std::map<CurrencyPair, double> factors_;
};

}  // namespace vandrelle
