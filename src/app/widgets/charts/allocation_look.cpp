/*
 * Holds the fixed words and palettes of the two allocation sides. allocationLook returns one of
 * two function-local statics, which are built on the first call and then shared. colorAt cycles
 * the chosen palette by key position.
 */
#include "app/widgets/charts/allocation_look.h"

namespace vandrelle {
namespace {

// There are 10 colours, so the 11th asset key takes the first colour again.
constexpr Color kAssetPalette[] = {
    Color::fromRgb(0x2196F3), Color::fromRgb(0xFF9800), Color::fromRgb(0x9C27B0), Color::fromRgb(0x009688),
    Color::fromRgb(0xE91E63), Color::fromRgb(0x3F51B5), Color::fromRgb(0xFFC107), Color::fromRgb(0x00BCD4),
    Color::fromRgb(0xFF5722), Color::fromRgb(0x8BC34A),
};

// There are 8 colours, so the 9th debt key repeats the first.
constexpr Color kDebtPalette[] = {
    Color::fromRgb(0xF44336), Color::fromRgb(0x2196F3), Color::fromRgb(0x9C27B0), Color::fromRgb(0xFFC107),
    Color::fromRgb(0x4CAF50), Color::fromRgb(0x795548), Color::fromRgb(0xE91E63), Color::fromRgb(0x607D8B),
};

}  // namespace

const AllocationLook& allocationLook(AllocationSide side) {
  static const AllocationLook assets{
      .title = "Allocation by Asset Class",
      .emptyText = "Add investment accounts or holdings to see allocation.",
      .totalCaption = "Total Assets",
      .compactTotalCaption = "Total Assets · ",
      .panelName = "Asset allocation panel",
      .chartName = "Asset allocation chart",
      .palette = kAssetPalette,
  };
  static const AllocationLook debts{
      .title = "Debt Allocation",
      .emptyText = "No debts found.",
      .totalCaption = "Total Debt",
      .compactTotalCaption = "Total Debt · ",
      .panelName = "Debt allocation panel",
      .chartName = "Debt allocation chart",
      .palette = kDebtPalette,
  };
  // Any side other than kAssets gets the debts look.
  return side == AllocationSide::kAssets ? assets : debts;
}

}  // namespace vandrelle
