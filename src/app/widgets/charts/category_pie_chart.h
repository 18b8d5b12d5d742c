#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_context.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/charts/compact_width_watch.h"
#include "app/widgets/charts/donut_canvas.h"
#include "platform/async/liveness.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The card with a donut of spending (or income) by category, its legend and
// the total. It shows the figures its host passes in (category name → amount
// in the display currency), unless the user picked a history key with its
// history button: then it fetches that key's figures from the ledger
// (categoryHistoryWindow) and shows those until the user goes back to live.
// The key, its figures and the touched section stay while the host passes
// new figures.
//
// The newest choice wins: each fetch carries a request number and a result
// or failure of an earlier one is dropped; choosing live clears the spinner
// at once. A failed fetch (an unreadable key included) only ends loading. A
// result for a destroyed card is dropped.
//
// Sections follow the figures largest first (equal amounts keep the
// ledger's order), coloured by Category::getByName; an amount not above 0
// gets no ring section but keeps its legend row and counts in the total.
// Compact (window narrower than 420): the donut above the legend and a total
// line, card 420 high (210 empty); else side by side, card 320 (240 empty).
//
// Named: "category_pie_chart", "chart_title", "history_title", "donut",
// "legend_row" (with "legend_name", "legend_figures"), "total_line",
// "total_caption", "total_amount", "empty_text", "chart_spinner".
// Threads: main loop only.
class CategoryPieChart : public ChartCard {
 public:
  CategoryPieChart(const ScreenContext& context, bool isIncome);
  ~CategoryPieChart() override;

  // The host's figures and the display currency; the view follows at once.
  void setFigures(CategoryTotals figures, std::string currency);
  // The history button's callback: none for live, else a history key.
  void showHistory(const std::optional<std::string>& key);

  const std::optional<std::string>& historyKey() const { return historyKey_; }
  bool loading() const { return loading_; }
  bool compact() const { return compactWatch_.compact(); }
  int touchedIndex() const { return donut_.touchedIndex(); }
  const DonutCanvas& donut() const { return donut_; }
  ChartHistoryButton& historyButton() { return historyButton_; }

 private:
  struct Entry {
    std::string name;
    double amount;
  };

  // Signal handlers
  void onTouched(int index);
  void onFetched(unsigned request, const std::string& key, CategoryTotals figures);
  void onFetchFailed(unsigned request);

  // Rebuild from state
  std::vector<Entry> entries() const;
  void rebuild();
  void showLayout(bool empty);
  void showSections();
  void showLegend(const std::vector<Entry>& entries, double total);
  void showTotal(double total);
  std::string symbol() const;

  const bool isIncome_;
  CategoryTotals figures_ = CategoryTotals::object();
  std::string currency_ = "EUR";
  std::optional<std::string> historyKey_;
  std::optional<CategoryTotals> historyFigures_;
  bool loading_ = false;
  unsigned requests_ = 0;
  std::vector<Entry> shown_;

  // Widgets
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label liveTitle_;
  Gtk::Label historyTitle_;
  ChartHistoryButton historyButton_;
  Gtk::Stack body_;
  Gtk::Box chartArea_{Gtk::ORIENTATION_HORIZONTAL, 8};
  DonutCanvas donut_;
  Gtk::Box legendColumn_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::ScrolledWindow legendScroll_;
  Gtk::Box legend_{Gtk::ORIENTATION_VERTICAL, 6};
  DroppedWidgets droppedRows_;
  Gtk::Label totalLine_;
  Gtk::Box wideTotal_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label totalCaption_;
  Gtk::Label totalAmount_;
  Gtk::Spinner spinner_;
  Gtk::Label emptyText_;
  CompactWidthWatch compactWatch_;

  Liveness liveness_;
};

}  // namespace vandrelle
