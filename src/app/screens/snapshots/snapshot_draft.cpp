/*
 * Pure helpers behind the snapshot editor. They build its opening values, format its month, derive
 * the total, decide whether price lookups apply to an asset class, and shape the row a save
 * writes.
 */
#include "app/screens/snapshots/snapshot_draft.h"

#include <cmath>

#include "app/models/asset_class.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"
#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"
#include "platform/format/shortest_number.h"
#include "platform/text/lower_case.h"

namespace vandrelle::snapshots {
namespace {

double numberOrZero(std::string_view text) { return readNumber(text).value_or(0); }

}  // namespace

SnapshotDraft openingDraft(const std::optional<DriftHoldingSnapshot>& existing, LocalDateTime now) {
  if (!existing) return {.month = now};
  // Stored months are "yyyy-MM", so adding "-01" makes a full date before parsing.
  return {.month = parseIsoDateTime(existing->month + "-01").value_or(now),
          .quantityText = formatShortest(existing->units),
          .priceText = formatShortest(existing->pricePerUnit)};
}

std::string monthText(LocalDateTime month) { return formatDatePattern(month, "MMMM yyyy"); }

std::optional<std::string> totalFor(std::string_view quantityText, std::string_view priceText) {
  const double quantity = numberOrZero(quantityText);
  const double price = numberOrZero(priceText);
  const double total = quantity * price;
  // Quantity "3" and price "12.5" give "37.50"; "abc" reads as 0 and gives "0.00"; "-1" gives
  // none.
  if (quantity < 0 || price < 0 || !std::isfinite(total)) return std::nullopt;
  return formatFixed(total, 2);
}

bool fetchesHistoricalPrice(const std::string& assetClass) {
  const AssetClass found = AssetClass::getById(assetClass);
  return !found.usesAppreciationRate() && found.id() != "cash";
}

bool offersPriceRefresh(const std::string& assetClass) {
  const std::string lower = toLowerCase(assetClass);
  // The lower-cased comparison catches any spelling of the two classes, while
  // fetchesHistoricalPrice sees the class as given.
  return fetchesHistoricalPrice(assetClass) && lower != "real_estate" && lower != "private_equity";
}

HoldingSnapshotsCompanion snapshotToSave(const SnapshotDraft& draft, const SnapshotOwner& owner,
                                         const std::string& id) {
  return {.id = id,
          .holdingId = owner.id,
          .month = toMonthKey(draft.month),
          .units = numberOrZero(draft.quantityText),
          .pricePerUnit = numberOrZero(draft.priceText),
          .currency = owner.currency,
          .source = std::string("manual")};
}

}  // namespace vandrelle::snapshots
