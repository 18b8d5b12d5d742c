/*
 * Turns composition items into drawing input. liabilityRingSide sizes the inner ring from the
 * outer one. compositionRingSections styles each section by its touched state and share.
 * compositionLegend lists each side's caption, its largest items and a count of the rest.
 */
#include "app/widgets/charts/composition_rings.h"

#include <algorithm>

#include "app/widgets/charts/chart_texts.h"

namespace vandrelle {
namespace {

constexpr double kLiabilitySideFraction = 0.72;
constexpr double kLiabilitySideFloor = 120;
constexpr std::size_t kLegendAssets = 5;
constexpr std::size_t kLegendLiabilities = 3;
constexpr double kInsideTitleOffset = 0.5;
constexpr double kOutsideTitleOffset = 1.4;
constexpr int kRingTitleWeight = 700;

void addSide(std::vector<CompositionLegendRow>& rows, const char* caption, const std::vector<CompositionItem>& items,
             double total, std::size_t shown, const std::string& symbol) {
  // Caption rows carry no figures and no colour.
  rows.push_back({CompositionLegendRow::Kind::kCaption, caption, {}, {}});
  for (std::size_t i = 0; i < std::min(shown, items.size()); ++i)
    rows.push_back({CompositionLegendRow::Kind::kItem, items[i].name,
                    legendFiguresText(items[i].value, total, symbol), items[i].color});
  if (items.size() > shown)
    rows.push_back({CompositionLegendRow::Kind::kMore, "+" + std::to_string(items.size() - shown) + " more", {}, {}});
}

}  // namespace

double liabilityRingSide(double assetSide) {
  const double side = kLiabilitySideFraction * assetSide;
  // Below 120 the range [120, a] would have its low end above its high end, which std::clamp does
  // not accept, so 0.72a is returned. Examples: a = 300 gives 216, a = 150 gives 108 raised to
  // 120, a = 100 gives 72.
  if (assetSide < kLiabilitySideFloor) return side;
  return std::clamp(side, kLiabilitySideFloor, assetSide);
}

std::vector<DonutSection> compositionRingSections(const std::vector<CompositionItem>& items, double total,
                                                  int touched, const CompositionRingStyle& style,
                                                  const std::string& symbol) {
  std::vector<DonutSection> sections;
  sections.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CompositionItem& item = items[i];
    // touched is -1 for none, and any index outside the items equals no i.
    const bool isTouched = static_cast<int>(i) == touched;
    DonutSection section{.value = item.value,
                         .color = item.color,
                         .radius = isTouched ? style.touchedRadius : style.radius,
                         .title = {},
                         .titleSize = isTouched ? style.touchedTitleSize : style.titleSize,
                         .titleWeight = kRingTitleWeight,
                         .titleOffset = isTouched ? kOutsideTitleOffset : kInsideTitleOffset};
    // The touched section always shows its amount, whatever its share.
    if (isTouched)
      section.title = amountText(symbol, item.value);
    else if (sharePercent(item.value, total) > style.labelAbovePercent)
      section.title = shareText(item.value, total);
    sections.push_back(std::move(section));
  }
  return sections;
}

std::vector<CompositionLegendRow> compositionLegend(const CompositionItems& items, const std::string& symbol) {
  std::vector<CompositionLegendRow> rows;
  // Each side's shares are taken against that side's own total.
  if (!items.assets.empty()) addSide(rows, "ASSETS", items.assets, items.assetTotal, kLegendAssets, symbol);
  if (!items.liabilities.empty())
    addSide(rows, "LIABILITIES", items.liabilities, items.liabilityTotal, kLegendLiabilities, symbol);
  return rows;
}

}  // namespace vandrelle
