#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/clock/clock.h"

namespace vandrelle {

// A position or a debt inside an account. Immutable; changed through
// `copyWith`. Holdings are the same position when their ids are equal.
class InvestmentHolding {
 public:
  struct Fields {
    std::string id{};
    std::string accountId{};
    // Market ticker; empty for holdings without a market price.
    std::string symbol{};
    std::string name{};
    // Id of an asset class, for example "stocks" or "mortgage".
    std::string assetClass{};
    std::string region = "global";
    std::string countryCode{};
    std::string sector{};
    double units = 0;
    // Price of one unit in `currency`.
    double price = 0;
    std::string currency{};
    // What was paid; 0 means unknown.
    double costBasis = 0;
    // Expected growth (or, for debts, interest) in percent per period.
    std::optional<double> appreciationRate{};
    // "annual" or "monthly".
    std::string appreciationRatePeriod = "annual";
    std::optional<LocalDateTime> lastUpdated{};
    // Start of the holding's monthly timeline.
    std::optional<LocalDateTime> acquisitionDate{};
  };

  // Replacements for copyWith; an absent value keeps the field.
  struct Changes {
    std::optional<LocalDateTime> acquisitionDate{};
    std::optional<double> costBasis{};
    std::optional<LocalDateTime> lastUpdated{};
    std::optional<double> price{};
    std::optional<double> units{};
  };

  explicit InvestmentHolding(Fields fields) : fields_(std::move(fields)) {}

  // A copy with the given fields replaced; it never clears a field.
  InvestmentHolding copyWith(const Changes& changes) const;

  // A debt: the class text is "loan", "mortgage", "debt" or "liability" in
  // any letter case, or names an asset class flagged as a liability. Debts
  // are subtracted from account balances.
  bool isLiability() const;
  // The rate per year: twelve times a rate whose period is exactly
  // "monthly", the rate itself for any other period; none without a rate.
  std::optional<double> annualAppreciationRate() const;

  const std::string& id() const { return fields_.id; }
  const std::string& accountId() const { return fields_.accountId; }
  const std::string& symbol() const { return fields_.symbol; }
  const std::string& name() const { return fields_.name; }
  const std::string& assetClass() const { return fields_.assetClass; }
  const std::string& region() const { return fields_.region; }
  const std::string& countryCode() const { return fields_.countryCode; }
  const std::string& sector() const { return fields_.sector; }
  double units() const { return fields_.units; }
  double price() const { return fields_.price; }
  const std::string& currency() const { return fields_.currency; }
  double costBasis() const { return fields_.costBasis; }
  const std::optional<double>& appreciationRate() const { return fields_.appreciationRate; }
  const std::string& appreciationRatePeriod() const { return fields_.appreciationRatePeriod; }
  const std::optional<LocalDateTime>& lastUpdated() const { return fields_.lastUpdated; }
  const std::optional<LocalDateTime>& acquisitionDate() const { return fields_.acquisitionDate; }

 private:
  Fields fields_;
};

}  // namespace vandrelle
