/*
 * Turns the sheet's field texts into a planned write. planHoldingSave runs its helpers in a fixed
 * order: it checks the required text, reads the numbers the class needs, demands a date for an
 * appreciating class, builds the InvestmentHolding, then picks the engine calls that follow. The
 * helpers share nothing but their arguments. readNumbers' result feeds both the holding and the
 * timeline base. A failed check returns an empty plan, so no save is planned.
 */
#include "app/screens/holdings/holding_save_plan.h"

#include <chrono>

#include "platform/format/number_reading.h"
#include "platform/text/ascii.h"

namespace vandrelle::holding_sheet {
namespace {

// The two numbers as read from the fields; cash fixes the price at 1, valued classes fix the units
// at 1.
struct ReadNumbers {
  double units;
  double price;
};

std::optional<ReadNumbers> readNumbers(const HoldingFormValues& values, const HoldingClassFacts& facts) {
  std::optional<double> units;
  std::optional<double> price;
  // Cash is tested first, so a class that is cash and also value-only or appreciating reads as
  // cash. For example, an amount of "250" gives 250 units at price 1.
  if (facts.cash) {
    units = readNumber(values.unitsText);
    price = 1;
  } else if (facts.valueOnly || facts.appreciating) {
    units = 1;
    price = readNumber(values.valueText);
  } else {
    units = readNumber(values.unitsText);
    price = readNumber(values.valueText);
  }
  // If either text fails to read, the whole read fails; the fixed 1 never does.
  if (!units || !price) return std::nullopt;
  return ReadNumbers{*units, *price};
}

bool hasRequiredTexts(const HoldingFormValues& values, const HoldingClassFacts& facts) {
  // Only emptiness is checked: market-priced classes need the symbol, all others the name.
  return facts.marketPriced ? !values.symbolText.empty() : !values.nameText.empty();
}

bool sameDay(const std::optional<LocalDateTime>& a, const std::optional<LocalDateTime>& b) {
  // Two missing dates count as the same day; one missing and one set count as different.
  if (!a || !b) return !a && !b;
  // Flooring to whole days means a change of only the time of day is not a change.
  return std::chrono::floor<std::chrono::days>(*a) == std::chrono::floor<std::chrono::days>(*b);
}

InvestmentHolding buildHolding(const HoldingFormValues& values, const HoldingClassFacts& facts,
                               const HoldingSaveTarget& target, const ReadNumbers& numbers) {
  const auto& edited = target.edited;
  const bool valued = facts.valueOnly || facts.appreciating;
  std::string name = values.nameText;
  // A market-priced holding with no name takes the symbol as typed, before it is upper-cased.
  if (name.empty() && facts.marketPriced) name = values.symbolText;
  double costBasis = numbers.price;
  // An edited non-valued holding keeps its old cost basis, so changing a stock's price leaves the
  // basis alone. A valued class's basis is always the value just typed.
  if (!valued && edited) costBasis = edited->costBasis();
  // Editing keeps the holding's id; adding uses the sheet's kept newId.
  return InvestmentHolding({
      .id = edited ? edited->id() : target.newId,
      .accountId = target.account.id(),
      .symbol = facts.marketPriced ? asciiUpperCase(values.symbolText) : "",
      .name = std::move(name),
      .assetClass = values.classId,
      .region = values.region,
      .units = numbers.units,
      .price = valued && edited ? edited->price() : numbers.price,
      .currency = facts.cash || valued ? values.currency : target.account.currency(),
      .costBasis = costBasis,
      .appreciationRate = facts.appreciating ? readNumber(values.rateText) : std::nullopt,
      .appreciationRatePeriod = values.annual ? "annual" : "monthly",
      .lastUpdated = target.now,
      .acquisitionDate = values.acquisitionDate,
  });
}

// Adding an appreciating class always creates appreciation snapshots. Any other add fills gaps
// only when it has an acquisition date. Editing rebuilds only for an appreciating class.
HoldingWrite chooseWrite(const InvestmentHolding& holding, const HoldingClassFacts& facts,
                         const HoldingSaveTarget& target) {
  if (!target.edited) {
    if (facts.appreciating) return HoldingWrite::insertThenAppreciation;
    return holding.acquisitionDate() ? HoldingWrite::insertThenGapFilling : HoldingWrite::insert;
  }
  // Compares against the date the edit started from (oldDate), not the edited holding's stored
  // date, so an inferred start counts too.
  const bool changed =
      holding.costBasis() != target.edited->costBasis() || !sameDay(holding.acquisitionDate(), target.oldDate);
  return facts.appreciating && changed ? HoldingWrite::updateThenRebuild : HoldingWrite::update;
}

}  // namespace

HoldingSavePlan planHoldingSave(const HoldingFormValues& values, const HoldingClassFacts& facts,
                                const HoldingSaveTarget& target) {
  // An empty plan has lacksDate false and no save, which is the "nothing" outcome.
  if (!hasRequiredTexts(values, facts)) return {};
  const auto numbers = readNumbers(values, facts);
  if (!numbers) return {};
  // This check comes after reading the numbers, so a form with an unreadable number reports
  // nothing rather than a missing date.
  if (facts.appreciating && !values.acquisitionDate) return {.lacksDate = true};
  auto holding = buildHolding(values, facts, target, *numbers);
  const HoldingWrite write = chooseWrite(holding, facts, target);
  // The holding's annual rate, or 0 when it has none.
  const double annualRate = holding.annualAppreciationRate().value_or(0);
  // The timeline base is the value read from the field. For an edited valued holding this differs
  // from holding.price, which keeps the old price.
  return {.save = HoldingSave{.holding = std::move(holding), .write = write, .timelineBase = numbers->price,
                              .annualRate = annualRate}};
}

}  // namespace vandrelle::holding_sheet
