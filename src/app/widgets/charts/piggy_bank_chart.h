#pragma once

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/sizegroup.h>
#include <gtkmm/spinner.h>

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screen_context.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/charts/chart_history_loader.h"
#include "app/widgets/charts/compact_width_watch.h"
#include "app/widgets/charts/composition_items.h"
#include "app/widgets/charts/composition_rings_canvas.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The net-worth composition panel of the home header: the assets as an
// outer ring and the liabilities as an inner one, framed by four pictures
// into a piggy bank, the net total in the centre, a legend of the largest
// items and a summary bar of the two totals (compositionItems of the
// records shown). Its history button swaps the host's records for a past
// month's or a range's averages (ChartHistoryLoader with the composition
// variant); the choice, and the touched section of each ring, stay while
// the host passes new records, so in history new records change nothing
// but the rates the loaded records are converted with.
//
// Compact below a window width of 460: title above the button and keys,
// body 420 high, rings over legend (6 : 4); else one header line, body 280
// high, rings beside legend (5 : 3). While a history load runs the body
// holds only a spinner.
//
// Named: "piggy_bank_chart", "chart_title" (live), "history_title", "legend_key_assets",
// "legend_key_liabilities", "composition_body", "chart_spinner",
// "composition_rings", "composition_legend", "legend_caption",
// "legend_row" (with "legend_name", "legend_figures"), "legend_more",
// "summary_assets", "summary_liabilities" (each with "summary_caption",
// "summary_amount").
// Threads: main loop only.
class PiggyBankChart : public ChartCard {
 public:
  static constexpr int kCompactBodyHeight = 420;
  static constexpr int kWideBodyHeight = 280;

  explicit PiggyBankChart(const ScreenContext& context);
  ~PiggyBankChart() override;

  // The host's records, display currency and rate map (an amount divided
  // by its currency's rate is in the display currency; empty while the
  // rates load).
  void setInputs(std::vector<Account> accounts, std::vector<InvestmentHolding> holdings, std::string currency,
                 ExchangeRates rates);
  // The history button's callback: none for live, else a history key.
  void showHistory(const std::optional<std::string>& key);

  const std::optional<std::string>& historyKey() const { return history_.historyKey(); }
  bool loading() const { return history_.loading(); }
  bool compact() const { return compactWatch_.compact(); }
  const CompositionItems& items() const { return items_; }
  int touchedAssetIndex() const { return touchedAsset_; }
  int touchedLiabilityIndex() const { return touchedLiability_; }
  int bodyHeight() const { return body_.get_allocated_height(); }
  CompositionRingsCanvas& rings() { return rings_; }
  ChartHistoryButton& historyButton() { return historyButton_; }

 private:
  // Signal handlers
  void onTouched(int asset, int liability);

  // Rebuild from state
  void rebuild();
  void showLayout();
  void showRings();
  void showLegend();
  void showSummary();
  std::string symbol() const;

  std::vector<Account> accounts_;
  std::vector<InvestmentHolding> holdings_;
  std::string currency_ = "EUR";
  ExchangeRates rates_;
  CompositionItems items_;
  int touchedAsset_ = -1;
  int touchedLiability_ = -1;
  ChartHistoryLoader history_;
  sigc::connection themeChanged_;

  // Widgets
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box titles_;
  Gtk::Label liveTitle_{"Net Worth"};
  Gtk::Label historyTitle_;
  Gtk::Box controls_{Gtk::ORIENTATION_HORIZONTAL, 10};
  ChartHistoryButton historyButton_;
  Gtk::Box keys_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Spinner spinner_;
  Gtk::Grid content_;
  CompositionRingsCanvas rings_;
  Gtk::ScrolledWindow legendScroll_;
  Gtk::Box legend_{Gtk::ORIENTATION_VERTICAL, 4};
  DroppedWidgets droppedRows_;
  Gtk::Box summary_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box summaryAssets_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label assetsCaption_{"Assets"};
  Gtk::Label assetsAmount_;
  Gtk::Box summaryDivider_;
  Gtk::Box summaryLiabilities_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label liabilitiesCaption_{"Liabilities"};
  Gtk::Label liabilitiesAmount_;
  Glib::RefPtr<Gtk::SizeGroup> summaryHalves_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
  CompactWidthWatch compactWatch_;
};

}  // namespace vandrelle
