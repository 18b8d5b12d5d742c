/*
 * Reduces a holding's stored snapshot rows to the one row per month that the value history shows.
 * oneRowPerMonth walks the rows in the order given through a map keyed by month, asks replaces
 * whether a later row takes the place of the one kept, and reads the map back in reverse.
 */
#include "app/screens/snapshots/snapshot_reduction.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/text/lower_case.h"

namespace vandrelle::snapshots {
namespace {

constexpr std::string_view kManual = "manual";
constexpr std::string_view kAuto = "auto";

// A manual row always beats an auto row; an auto row beats a manual one only when the engine owns
// the month; rows of the same source never replace each other.
bool replaces(const DriftHoldingSnapshot& later, const DriftHoldingSnapshot& kept, bool engineOwnsMonth) {
  if (later.source == kManual && kept.source == kAuto) return true;
  return engineOwnsMonth && later.source == kAuto && kept.source == kManual;
}

}  // namespace

bool isRateValuedClass(std::string_view assetClass) {
  static constexpr std::array<std::string_view, 5> kRateValued = {"real_estate", "private_equity", "loan", "mortgage",
                                                                  "credit_card_debt"};
  // "Loan" and "LOAN" both match the "loan" entry.
  const std::string lower = toLowerCase(assetClass);
  return std::find(kRateValued.begin(), kRateValued.end(), lower) != kRateValued.end();
}

std::vector<DriftHoldingSnapshot> oneRowPerMonth(const std::vector<DriftHoldingSnapshot>& rows,
                                                 std::string_view assetClass, std::string_view currentMonth) {
  const bool rateValued = isRateValuedClass(assetClass);
  std::map<std::string, const DriftHoldingSnapshot*> kept;
  for (const auto& row : rows) {
    // The map holds pointers into `rows`, so the kept rows are copied out before returning.
    auto [slot, inserted] = kept.try_emplace(row.month, &row);
    if (!inserted && replaces(row, *slot->second, rateValued && row.month == currentMonth)) slot->second = &row;
  }
  std::vector<DriftHoldingSnapshot> shown;
  shown.reserve(kept.size());
  // Reverse string order puts "2024-03" before "2024-02", which is newest first only for
  // zero-padded yyyy-MM keys.
  for (auto month = kept.rbegin(); month != kept.rend(); ++month) shown.push_back(*month->second);
  return shown;
}

}  // namespace vandrelle::snapshots
