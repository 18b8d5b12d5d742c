#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <array>
#include <string>
#include <vector>

#include "app/screen_context.h"
#include "app/screens/budgeting/donut_halves.h"
#include "app/screens/budgeting/income_expense_chart.h"
#include "app/screens/budgeting/overview_stat_card.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/async_faces.h"
#include "app/widgets/charts/category_pie_chart.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/entrance.h"
#include "app/widgets/responsive_columns.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The first tab of the budgeting page. While the twelve-month report loads,
// a centred spinner; when it failed, "Error: " and the error; with data, a
// column of three blocks 24 apart:
// - the average cards "Avg Income", "Avg Expenses", "Avg Savings" (success,
//   or danger below 0) and "Savings Rate" (OverviewAverages): one row of four
//   above 700 wide, else two rows of two; fading in over 400 ms;
// - the card "Income vs Expenses" with its legend and the bar chart of the
//   months, fading in over 500 ms after 160 ms;
// - the donuts (DonutHalves): income on the left, spending on the right, each
//   only while its map has an entry; the block only while one of them has.
// A category map that loads or failed counts as empty. Amounts carry the
// symbol of the base currency, which the tab follows; the donuts get its
// code. The widgets stay while the inputs change, so the chart animates.
//
// Named "overview_tab"; children "overview_spinner", "overview_error",
// "overview_cards", "income_expense_card", "overview_donuts",
// "income_donut", "spending_donut".
// Threads: main loop only.
class OverviewTab : public Gtk::Box {
 public:
  struct Inputs {
    AsyncValue<std::vector<ReportRow>> report = AsyncValue<std::vector<ReportRow>>::loading();
    AsyncValue<CategoryTotals> spending = AsyncValue<CategoryTotals>::loading();
    AsyncValue<CategoryTotals> income = AsyncValue<CategoryTotals>::loading();
  };

  explicit OverviewTab(const ScreenContext& context);

  void show(Inputs inputs);

  OverviewStatCard& card(std::size_t position) { return *cards_.at(position); }
  IncomeExpenseChart& chart() { return chart_; }
  CategoryPieChart& incomeDonut() { return incomeDonut_; }
  CategoryPieChart& spendingDonut() { return spendingDonut_; }
  ResponsiveColumns& cardColumns() { return cardColumns_; }
  DonutHalves& donuts() { return donuts_; }

 private:
  // Rebuild from state
  void rebuild();
  void showRows(const std::vector<ReportRow>& rows, const std::string& currency);
  Gtk::Widget& legendDot(const char* colour, const std::string& label);

  const ScreenContext& context_;
  Inputs inputs_;
  // What the chart and the donuts were given last.
  std::vector<ReportRow> shownRows_;
  std::string shownSymbol_;
  CategoryTotals shownIncome_;
  CategoryTotals shownSpending_;
  std::string shownCurrency_;
  std::array<OverviewStatCard*, 4> cards_{};  // managed by cardColumns_

  // Widgets
  AsyncFaces faces_{"overview"};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 24};
  ResponsiveColumns& cardColumns_;  // managed by cardsEntrance_
  Entrance& cardsEntrance_;         // managed by content_
  ChartCard chartCard_;
  Gtk::Label chartCaption_;
  Gtk::Box legend_{Gtk::ORIENTATION_HORIZONTAL, 14};
  IncomeExpenseChart chart_;
  CategoryPieChart& incomeDonut_;    // managed by donuts_
  CategoryPieChart& spendingDonut_;  // managed by donuts_
  DonutHalves& donuts_;              // managed by content_
  ScopedConnection currencyWatch_;
};

}  // namespace vandrelle
