#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screen_context.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/allocation_grouping.h"
#include "app/widgets/charts/allocation_side.h"
#include "app/widgets/charts/allocation_view.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/charts/chart_history_loader.h"
#include "app/widgets/charts/compact_width_watch.h"
#include "app/widgets/charts/donut_canvas.h"
#include "app/widgets/charts/legend_row_box.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The card of an allocation donut: the user's positions grouped by asset
// class (the assets side) or by kind of debt (the debts side), as
// groupAllocation does it, with a legend and the total. It shows the
// accounts and holdings its host passes in, unless the user picked a history
// key with its history button: then it shows that key's records, loaded by
// the chart history loader, until the user goes back to live. New inputs keep
// the history choice and the touched section.
//
// With nothing to group the card is only the empty text: no title and no
// history button, so a history choice without records stays on the empty
// card until the card is built anew.
//
// Compact (window narrower than 420): card 430 high (170 empty), the donut
// above the legend and a total line; else 320 (200 empty), donut and legend
// side by side with the total over their lower right corner.
//
// Named: "allocation_chart", "chart_title", "history_title", "donut",
// "legend_row" (with "legend_name", "legend_figures"), "total_line",
// "total_caption", "total_amount", "empty_text", "chart_spinner".
// Threads: main loop only.
class AllocationDonutCard : public ChartCard {
 public:
  AllocationDonutCard(const ScreenContext& context, AllocationSide side);
  ~AllocationDonutCard() override;

  // The host's records, the display currency and its rate map (an amount
  // divided by its currency's rate is in the display currency); the view
  // follows at once.
  void setInputs(std::vector<Account> accounts, std::vector<InvestmentHolding> holdings, std::string currency,
                 ExchangeRates rates);

  // The history button's callback: none for live, else a history key.
  void showHistory(const std::optional<std::string>& key);

  AllocationSide side() const { return side_; }
  const std::optional<std::string>& historyKey() const { return history_.historyKey(); }
  bool loading() const { return history_.loading(); }
  const AllocationGrouping& grouping() const { return grouping_; }
  bool compact() const { return compactWatch_.compact(); }
  bool empty() const { return grouping_.empty(); }
  int touchedIndex() const { return donut_.touchedIndex(); }
  DonutCanvas& donut() { return donut_; }
  ChartHistoryButton& historyButton() { return historyButton_; }

 private:
  // Signal handlers
  void onTouched(int index);

  // Rebuild from state
  void rebuild();
  void showLayout();
  AllocationView currentView() const;
  void showSections(AllocationView view);
  void showLegend(const AllocationView& view);
  void showTotal(const AllocationView& view);
  std::string symbol() const;

  const AllocationSide side_;
  std::vector<Account> accounts_;
  std::vector<InvestmentHolding> holdings_;
  std::string currency_ = "EUR";
  ExchangeRates rates_;
  AllocationGrouping grouping_;

  // Widgets
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label liveTitle_;
  Gtk::Label historyTitle_;
  ChartHistoryButton historyButton_;
  Gtk::Stack body_;
  Gtk::Overlay chartOverlay_;
  Gtk::Box chartArea_{Gtk::ORIENTATION_HORIZONTAL, 8};
  DonutCanvas donut_;
  Gtk::ScrolledWindow legendScroll_;
  Gtk::Box legend_{Gtk::ORIENTATION_VERTICAL, 6};
  std::vector<LegendRowBox*> legendRows_;  // managed by legend_, one per key
  DroppedWidgets droppedRows_;
  Gtk::Label totalLine_;
  Gtk::Box wideTotal_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label totalCaption_;
  Gtk::Label totalAmount_;
  Gtk::Spinner spinner_;
  Gtk::Label emptyText_;
  CompactWidthWatch compactWatch_;
  // Last: destroyed first, so no late change reaches the widgets.
  ChartHistoryLoader history_;
};

}  // namespace vandrelle
