#pragma once

#include <string>
#include <vector>

#include "app/widgets/charts/composition_items.h"
#include "app/widgets/charts/donut_section.h"

namespace vandrelle {

// How one ring of the composition panel draws its sections: the thickness
// of an untouched and of the touched section, their title sizes, and the
// share in percent a section must exceed to carry its label.
struct CompositionRingStyle {
  double radius;
  double touchedRadius;
  double titleSize;
  double touchedTitleSize;
  double labelAbovePercent;
};
inline constexpr CompositionRingStyle kAssetRingStyle{36, 46, 9, 11, 5};
inline constexpr CompositionRingStyle kLiabilityRingStyle{26, 36, 8, 10, 12};
// The centre hole of each ring, as a part of its side.
inline constexpr double kCompositionHoleFraction = 0.34;

// The side b of the liability ring for a rings area of side a: 0.72a,
// raised to 120 and lowered to a. Where a is below 120 that has no value,
// so the ring stays 0.72a and inside the asset ring.
double liabilityRingSide(double assetSide);

// One section per item in order: an untouched one labelled with its share
// of `total` ("42%") when above the style's limit, the touched one larger
// with the symbol and its value ("€1250") outside the ring; bold white.
// A touched index beyond the items touches nothing.
//
// Threads: any.
std::vector<DonutSection> compositionRingSections(const std::vector<CompositionItem>& items, double total,
                                                  int touched, const CompositionRingStyle& style,
                                                  const std::string& symbol);

// One row of the legend: a caption, an item, or the count of the items
// left out ("+3 more").
struct CompositionLegendRow {
  enum class Kind { kCaption, kItem, kMore };
  Kind kind;
  std::string text;     // the caption, the item's name, or "+N more"
  std::string figures;  // an item's "42%  (€1250)"
  Color color;          // an item's colour
};

// "ASSETS", the five largest assets and "+N more" for the others; then
// "LIABILITIES", the three largest liabilities and their "+N more". A side
// without items is left out.
std::vector<CompositionLegendRow> compositionLegend(const CompositionItems& items, const std::string& symbol);

}  // namespace vandrelle
