#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/database/holding_snapshots_table.h"
#include "platform/clock/clock.h"

namespace vandrelle::snapshots {

inline constexpr char kAddTitle[] = "Add Snapshot";
inline constexpr char kEditTitle[] = "Edit Snapshot";
inline constexpr char kMonthLabel[] = "Month";
inline constexpr char kQuantityLabel[] = "Quantity";
inline constexpr char kPriceLabel[] = "Price per Unit";
inline constexpr char kFetchTooltip[] = "Fetch historical price";
inline constexpr char kTotalLabel[] = "Total Value";
inline constexpr char kSaveErrorPrefix[] = "Error saving snapshot: ";

// The holding a snapshot belongs to, as the editor needs it.
struct SnapshotOwner {
  std::string id;
  std::string currency;
  std::string symbol;
  std::string assetClass;
};

// The editor's working values.
struct SnapshotDraft {
  LocalDateTime month;  // any moment of the month
  std::string quantityText;
  std::string priceText;
  std::string totalText;
};

// Adding starts at `now` with empty texts; editing starts on the first of the
// row's month (`now` when the stored month does not read) with its units
// and price in their shortest form ("10.0"). The total stays empty until a
// number changes.
SnapshotDraft openingDraft(const std::optional<DriftHoldingSnapshot>& existing, LocalDateTime now);

// "March 2024".
std::string monthText(LocalDateTime month);

// The total after a change of either number: their product with two
// decimals, each text that does not read counting as 0; none (the total
// stays as it is) when either is negative or the product is not finite.
std::optional<std::string> totalFor(std::string_view quantityText, std::string_view priceText);

// Whether asking for a historical price can find one for the class: not
// for classes valued by an appreciation rate, nor for "cash" (or a class the
// catalogue lacks, which counts as cash).
bool fetchesHistoricalPrice(const std::string& assetClass);

// Whether the price field offers its refresh button: only where a fetch can
// find a price, and never for "real_estate" or "private_equity" in any case.
bool offersPriceRefresh(const std::string& assetClass);

// The "manual" row a save writes: the edited row's id or `newId`, the
// month as "yyyy-MM", the two numbers (0 for a text that does not read) and
// the holding's currency.
HoldingSnapshotsCompanion snapshotToSave(const SnapshotDraft& draft, const SnapshotOwner& owner,
                                         const std::string& id);

}  // namespace vandrelle::snapshots
