#pragma once

namespace vandrelle {

// Which of the two allocation donuts a grouping, a label or a look is for:
// what the user owns by asset class, or what the user owes by kind of debt.
enum class AllocationSide { kAssets, kDebts };

}  // namespace vandrelle
