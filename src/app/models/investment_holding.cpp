/*
 * copyWith rebuilds a holding from changed fields, isLiability classifies it as a debt, and
 * annualAppreciationRate scales its rate to a year.
 */
#include "app/models/investment_holding.h"

#include <array>
#include <string_view>

#include "app/models/asset_class.h"
#include "app/models/copy_field.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

// Class texts that mean a debt whatever the catalogues say.
constexpr std::array<std::string_view, 4> kDebtClassTexts{"loan", "mortgage", "debt", "liability"};

}  // namespace

InvestmentHolding InvestmentHolding::copyWith(const Changes& changes) const {
  Fields copy = fields_;
  replaceIfGiven(copy.acquisitionDate, changes.acquisitionDate);
  replaceIfGiven(copy.costBasis, changes.costBasis);
  replaceIfGiven(copy.lastUpdated, changes.lastUpdated);
  replaceIfGiven(copy.price, changes.price);
  replaceIfGiven(copy.units, changes.units);
  return InvestmentHolding(std::move(copy));
}

bool InvestmentHolding::isLiability() const {
  const std::string lowered = toLowerCase(fields_.assetClass);
  // The fixed texts are checked first, so "Mortgage" counts as a debt whatever AssetClass reports
  // for it.
  for (const auto debt : kDebtClassTexts) {
    if (lowered == debt) return true;
  }
  // The catalogue is asked with the class text in its original case.
  return AssetClass::getById(fields_.assetClass).isLiability();
}

std::optional<double> InvestmentHolding::annualAppreciationRate() const {
  if (!fields_.appreciationRate) return std::nullopt;
  // A rate of 0.5 with period "monthly" gives 6.0; "Monthly" does not match and returns 0.5.
  if (fields_.appreciationRatePeriod == "monthly") return *fields_.appreciationRate * 12;
  return fields_.appreciationRate;
}

}  // namespace vandrelle
