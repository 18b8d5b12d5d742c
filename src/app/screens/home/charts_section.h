#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/home/base_rates_watch.h"
#include "app/screens/home/home_section.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/category_pie_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "app/widgets/charts/net_worth_chart.h"

namespace vandrelle {

class DonutHalves;

// The dashboard's charts: "Net Worth Trend" (NetWorthChart with the filter,
// only while the monthly series holds data), the income and the spending
// donuts (only while their maps hold data) and the asset and debt
// allocation donuts (always; an empty list or map stands in for what loads
// or failed), all in the base currency. Wider than 700: the trend across,
// then income | spending, then assets | debts, halves 16 apart; else one
// column in that order, 16 apart.
//
// Named "charts_section"; "trend_chart", "income_donut", "spending_donut",
// "asset_allocation", "debt_allocation".
// Threads: main loop only.
class ChartsSection : public HomeSection {
 public:
  static constexpr int kHalvesAbove = 700;
  static constexpr int kGap = 16;

  explicit ChartsSection(const ScreenContext& context);

  NetWorthChart* trend() { return trend_; }
  CategoryPieChart& incomeDonut() { return incomeDonut_; }
  CategoryPieChart& spendingDonut() { return spendingDonut_; }
  AllocationDonutCard& assetDonut() { return assetDonut_; }
  AllocationDonutCard& debtDonut() { return debtDonut_; }
  // Whether the donuts stand in halves at the last layout.
  bool inHalves() const;

 private:
  // Rebuild from state
  void rebuild() override;
  void showTrend(const std::string& currency);
  void showDonut(CategoryPieChart& donut, const AsyncValue<CategoryTotals>& value, std::optional<CategoryTotals>& shown,
                 const std::string& currency);

  BaseRatesWatch rates_;
  std::optional<CategoryTotals> shownIncome_;
  std::optional<CategoryTotals> shownSpending_;
  std::string shownCurrency_;

  // Widgets
  NetWorthChart* trend_ = nullptr;  // managed by this box once there is a series
  CategoryPieChart& incomeDonut_;     // managed by categoryHalves_
  CategoryPieChart& spendingDonut_;   // managed by categoryHalves_
  AssetClassAllocationChart& assetDonut_;  // managed by allocationHalves_
  DebtAllocationChart& debtDonut_;         // managed by allocationHalves_
  DonutHalves& categoryHalves_;            // managed by this box
  DonutHalves& allocationHalves_;          // managed by this box
};

}  // namespace vandrelle
