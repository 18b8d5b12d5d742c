/*
 * Plans, without touching the database, the automatic rows that fill the months around an owner's
 * manual snapshots. Each month to generate is first listed as a GapMonth pointing at the manual
 * row it copies. Account rows then copy that row's balance. Holding rows copy units and currency
 * and take a price from growth by a rate, a month-end price, or the base row. fillPriceGaps
 * prepares the month-end prices, for the dates monthEndsToPrice lists, that holdingGapRows reads.
 */
#include "app/services/ledger/snapshot_gap_plan.h"

#include <optional>

#include "app/models/asset_class.h"
#include "platform/text/lower_case.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

// A generated month and the index of the manual row it copies; `beforeFirst`
// marks the months between the acquisition and the first manual month.
struct GapMonth {
  CalendarMonth month;
  std::size_t base;
  bool beforeFirst = false;
};

template <class Row>
std::vector<CalendarMonth> monthsOf(const std::vector<Row>& rows) {
  std::vector<CalendarMonth> months;
  months.reserve(rows.size());
  for (const auto& row : rows) months.push_back(CalendarMonth::parse(row.month));
  return months;
}

// The months strictly between consecutive manual months, then those after
// the last through the current month.
void addBetweenAndAfter(const std::vector<CalendarMonth>& manual, const CalendarMonth& current,
                        std::vector<GapMonth>& months) {
  // Needs at least one manual month, for manual.back() below. Example: manual 2024-01 and 2024-04,
  // current 2024-06 gives Feb and Mar with base 0, then May and Jun with base 1; April itself is
  // manual and not generated.
  for (std::size_t i = 0; i + 1 < manual.size(); ++i)
    for (auto month = manual[i].next(); month < manual[i + 1]; month = month.next()) months.push_back({month, i});
  // A last manual month at or after the current month adds nothing here.
  for (auto month = manual.back().next(); month <= current; month = month.next())
    months.push_back({month, manual.size() - 1});
}

std::vector<GapMonth> holdingGapMonths(const HoldingGaps& gaps) {
  const auto manual = monthsOf(gaps.manual);
  std::vector<GapMonth> months;
  // Runs from the acquisition month up to but excluding the first manual month, so an acquisition
  // in or after that month adds nothing. Base 0 is the first manual row.
  if (const auto& acquired = gaps.holding.acquisitionDate())
    for (auto month = CalendarMonth::of(*acquired); month < manual.front(); month = month.next())
      months.push_back({month, 0, true});
  addBetweenAndAfter(manual, gaps.current, months);
  return months;
}

std::optional<double> priceAt(const std::map<LocalDateTime, double>& prices, const CalendarMonth& month) {
  // An exact key match on the month's last day, so a price stored under any other time is not
  // found.
  const auto found = prices.find(month.lastDay());
  return found == prices.end() ? std::nullopt : std::optional(found->second);
}

// The price of a month after its base row: simple growth by the stored rate
// for an appreciating holding that has one, else the month-end price, else
// the base row's price.
double priceAfterBase(const HoldingGaps& gaps, const DriftHoldingSnapshot& base, const CalendarMonth& month,
                      const std::map<LocalDateTime, double>& monthEndPrices) {
  const auto& rate = gaps.holding.appreciationRate();
  if (gaps.appreciating && rate) {
    // A monthly rate becomes annual by ×12; any other period text is taken as annual already.
    const double annual = gaps.holding.appreciationRatePeriod() == "monthly" ? *rate * 12 : *rate;
    const int months = CalendarMonth::parse(base.month).monthsUntil(month);
    // Simple, not compounded, growth from the base month. Example: annual 6, base price 100, three
    // months on: 6/12/100×3 + 1 = 1.015, giving 101.5.
    return (annual / 12 / 100 * months + 1) * base.pricePerUnit;
  }
  return priceAt(monthEndPrices, month).value_or(base.pricePerUnit);
}

}  // namespace

std::vector<DriftAccountSnapshot> accountGapRows(const std::vector<DriftAccountSnapshot>& manual,
                                                 const CalendarMonth& current) {
  std::vector<GapMonth> months;
  addBetweenAndAfter(monthsOf(manual), current, months);
  std::vector<DriftAccountSnapshot> rows;
  rows.reserve(months.size());
  for (const auto& gap : months) {
    const auto& base = manual[gap.base];
    rows.push_back(DriftAccountSnapshot{.id = newUuid(), .accountId = base.accountId, .month = gap.month.key(),
                                        .balance = base.balance, .currency = base.currency, .source = "auto"});
  }
  return rows;
}

bool appreciatesByRate(const InvestmentHolding& holding) {
  // The two named classes are matched case-insensitively; getById receives the original text.
  const std::string lowered = toLowerCase(holding.assetClass());
  return lowered == "real_estate" || lowered == "private_equity" ||
         AssetClass::getById(holding.assetClass()).usesAppreciationRate();
}

std::vector<LocalDateTime> monthEndsToPrice(const HoldingGaps& gaps) {
  std::vector<LocalDateTime> dates;
  // Rate-valued holdings take no month-end prices, so nothing is looked up for them.
  if (gaps.appreciating) return dates;
  for (const auto& gap : holdingGapMonths(gaps)) dates.push_back(gap.month.lastDay());
  return dates;
}

std::map<LocalDateTime, double> fillPriceGaps(const std::vector<LocalDateTime>& dates,
                                              const std::map<LocalDateTime, double>& found) {
  std::vector<std::optional<double>> prices;
  prices.reserve(dates.size());
  for (const auto& date : dates) {
    const auto price = found.find(date);
    prices.push_back(price == found.end() ? std::nullopt : std::optional(price->second));
  }
  // Forward fill, then backward fill for leading gaps. Example: four dates with only the second at
  // 10 and the fourth at 12 yields 10, 10, 10, 12.
  for (std::size_t i = 1; i < prices.size(); ++i)
    if (!prices[i]) prices[i] = prices[i - 1];
  // Counts i down from size−1 to 1 without unsigned wrap-around; an empty or one-element list
  // skips the loop.
  for (std::size_t i = prices.size(); i-- > 1;)
    if (!prices[i - 1]) prices[i - 1] = prices[i];

  std::map<LocalDateTime, double> filled;
  for (std::size_t i = 0; i < dates.size(); ++i)
    if (prices[i]) filled.emplace(dates[i], *prices[i]);
  return filled;
}

std::vector<DriftHoldingSnapshot> holdingGapRows(const HoldingGaps& gaps,
                                                 const std::map<LocalDateTime, double>& monthEndPrices) {
  const auto& holding = gaps.holding;
  const auto& first = gaps.manual.front();
  // Monthly factor from the annual rate; an unset rate gives factor 1, so the price stays flat.
  const double growth = holding.annualAppreciationRate().value_or(0) / 12 / 100 + 1;
  // Months before the first manual row compound from cost basis, or from the current price when
  // cost basis is not positive. Example: 200 at 12% gives 200, 202, 204.02.
  double grown = holding.costBasis() > 0 ? holding.costBasis() : holding.price();

  std::vector<DriftHoldingSnapshot> rows;
  for (const auto& gap : holdingGapMonths(gaps)) {
    DriftHoldingSnapshot row{.id = newUuid(), .holdingId = holding.id(), .month = gap.month.key(), .source = "auto"};
    // Rate-valued rows before the first manual month take the holding's own units and currency,
    // not the first manual row's.
    if (gap.beforeFirst && gaps.appreciating) {
      row.units = holding.units();
      row.currency = holding.currency();
      row.pricePerUnit = grown;
      grown *= growth;
    } else if (gap.beforeFirst) {
      row.units = first.units;
      row.currency = first.currency;
      row.pricePerUnit = priceAt(monthEndPrices, gap.month).value_or(first.pricePerUnit);
    } else {
      const auto& base = gaps.manual[gap.base];
      row.units = base.units;
      row.currency = base.currency;
      row.pricePerUnit = priceAfterBase(gaps, base, gap.month, monthEndPrices);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vandrelle
