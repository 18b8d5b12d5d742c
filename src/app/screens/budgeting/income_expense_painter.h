#pragma once

#include <cairomm/context.h>

#include <optional>
#include <string>
#include <vector>

#include "app/config/color.h"

namespace vandrelle {

// One month of the bar chart: its label text source ("yyyy-MM") and figures.
struct IncomeExpenseMonth {
  std::string month;
  double income = 0;
  double expenses = 0;
};

struct IncomeExpenseColors {
  Color income;    // success
  Color expenses;  // danger
  Color text;      // secondary text, for the axis labels
  Color grid;      // divider
};

// Draws the "Income vs Expenses" bars of a box: one group per month, oldest
// on the left, spread evenly (an income bar, then an expense bar, 5 apart,
// 4 when compact), horizontal grid lines with value labels on the left at
// every axis interval, month labels below (income_expense_scale.h decides
// the axis, the label step, the bar width and the texts), and the touched
// bar's tooltip: "Income" or "Expenses", a line break, the symbol and the
// value as a whole number, white on a dark rounded box at most 120 wide.
//
// New months are a change from the bars shown: each bar's value moves
// linearly as `setProgress` goes from 0 to 1 (over kChangeMilliseconds,
// driven by the caller); the axis is the new one at once.
//
// Bars are numbered group × 2 (income) and group × 2 + 1 (expenses).
//
// Threads: main loop only (painting); no GTK.
class IncomeExpensePainter {
 public:
  static constexpr int kChangeMilliseconds = 150;

  // Starts a change from the bars shown now to `months`, at progress 0.
  void setMonths(std::vector<IncomeExpenseMonth> months, std::string symbol);
  void setProgress(double progress);
  void setColors(const IncomeExpenseColors& colors) { colors_ = colors; }
  // The bar whose tooltip shows; -1 for none.
  void setTouched(int bar) { touched_ = bar; }

  const std::vector<IncomeExpenseMonth>& months() const { return target_; }
  int touched() const { return touched_; }
  bool changing() const { return progress_ < 1; }

  // The bar under (x, y) of a width × height box (anywhere in the bar's
  // column of the plot), or -1.
  int barAt(double x, double y, double width, double height) const;
  // The tooltip of a bar: "Income\n€4000"; none for a bar that is not there.
  std::optional<std::string> tooltipText(int bar) const;

  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const;

 private:
  double shownValue(int bar) const;

  std::vector<IncomeExpenseMonth> from_;
  std::vector<IncomeExpenseMonth> target_;
  std::string symbol_;
  double progress_ = 1;
  int touched_ = -1;
  IncomeExpenseColors colors_{};
};

}  // namespace vandrelle
