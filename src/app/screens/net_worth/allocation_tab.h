#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/widgets/async_section.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class AssetClassAllocationChart;
class DebtAllocationChart;
class ResponsiveColumns;
class ScreenContext;

// The net-worth page's allocation: while accountsProvider loads a spinner, on
// its error "Error: " and the message; with accounts, the same by the state
// of investmentHoldingsProvider. With both, the blocks "Asset Allocation"
// over AssetClassAllocationChart and "Debt Allocation" over
// DebtAllocationChart, each chart given the accounts, the holdings, the base
// currency (baseCurrencyProvider) and its rate map (exchangeRatesProvider),
// an empty map while the rates load or have failed. Wider than
// kSideBySideAbove the two blocks stand side by side in equal halves,
// kColumnGap apart and aligned at the top; otherwise the asset block stands
// above the debt block, kRowGap apart. New inputs reach the charts built
// first, so a history choice survives a reload.
//
// Only while it exists does it watch the holdings, the base currency and the
// rate map.
//
// Named "allocation_tab"; children "allocation_columns", "asset_allocation_block"
// and "debt_allocation_block" (each with its "allocation_heading").
//
// Threads: main loop only.
class AllocationTab : public AsyncSectionFrame {
 public:
  static constexpr int kSideBySideAbove = 900;
  static constexpr int kColumnGap = 32;
  static constexpr int kRowGap = 24;

  explicit AllocationTab(const ScreenContext& context);

  // Null until both lists have loaded.
  AssetClassAllocationChart* assetChart() const { return assetChart_; }
  DebtAllocationChart* debtChart() const { return debtChart_; }
  ResponsiveColumns* columns() const { return columns_; }

 private:
  // Rebuild from state
  void watchRates();
  void refresh();
  // Shows the spinner or the error that `value` stands for; false when it
  // holds a value to show.
  template <class T>
  bool showsState(const AsyncValue<T>& value);
  void buildCharts();

  const ScreenContext& context_;
  std::string currency_;
  AssetClassAllocationChart* assetChart_ = nullptr;  // managed by the content
  DebtAllocationChart* debtChart_ = nullptr;         // managed by the content
  ResponsiveColumns* columns_ = nullptr;             // managed by this frame

  ScopedConnection accountsWatch_;
  ScopedConnection holdingsWatch_;
  ScopedConnection currencyWatch_;
  ScopedConnection ratesWatch_;
};

}  // namespace vandrelle
