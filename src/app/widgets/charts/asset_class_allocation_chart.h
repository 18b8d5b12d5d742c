#pragma once

#include "app/widgets/charts/allocation_donut_card.h"

namespace vandrelle {

// The user's holdings and cash by asset class ("Allocation by Asset Class").
// Threads: main loop only.
class AssetClassAllocationChart : public AllocationDonutCard {
 public:
  explicit AssetClassAllocationChart(const ScreenContext& context)
      : AllocationDonutCard(context, AllocationSide::kAssets) {}
};

}  // namespace vandrelle
