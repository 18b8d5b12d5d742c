#pragma once

#include "app/widgets/charts/allocation_donut_card.h"

namespace vandrelle {

// The user's debts by kind: credit cards, lines of credit, loans, mortgages,
// overdrafts and margin debt ("Debt Allocation").
// Threads: main loop only.
class DebtAllocationChart : public AllocationDonutCard {
 public:
  explicit DebtAllocationChart(const ScreenContext& context) : AllocationDonutCard(context, AllocationSide::kDebts) {}
};

}  // namespace vandrelle
