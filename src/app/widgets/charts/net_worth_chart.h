#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/providers/net_worth_filter.h"
#include "app/screen_context.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/chart_card.h"
#include "app/widgets/charts/compact_width_watch.h"
#include "app/widgets/charts/line_chart_canvas.h"
#include "app/widgets/charts/net_worth_chart_figures.h"
#include "app/widgets/charts/net_worth_filter_menu.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The card with a monthly series as a smoothed line: the user's net worth
// over time, or one account's balance. The header shows the title, one
// subtitle line, the window's latest value and its change; range chips
// ("6M", "1Y", "3Y", "5Y", "All") choose how many months show, and a slider
// moves a shorter window back in time. The chart never loads data: its host
// passes the series (rows {"month": "yyyy-MM", "netWorth": amount}, any
// order; unreadable rows are left out) through the constructor and
// `setSeries`.
//
// With `showFilter` it watches netWorthFilterProvider and accountsProvider
// and offers the filter drop-down, which writes the shared filter (the
// host's series provider then computes again); without it, it reads neither
// and the subtitle line stays empty unless a subtitle is given.
//
// State: the range ("1Y" at first) and the window end (none: the latest
// month). The window end is an absolute index set by the slider and the
// chips only, so a new series keeps the window where it was (clamped) until
// a chip is tapped; tapping a chip, the selected one included, moves the
// window to the latest month.
//
// Compact (window narrower than 420): card 460 high, else 390; an empty
// series shows "No data yet" on a card of 300 or 360. The accessible name of
// the card is the title and " chart".
//
// Named: "net_worth_chart", "chart_title", "chart_subtitle", "latest_value",
// "change_badge", "filter_menu", "range_chip_<range>", "window_caption",
// "window_slider", "line_chart", "empty_text".
// Threads: main loop only.
class NetWorthChart : public ChartCard {
 public:
  struct Inputs {
    std::vector<ReportRow> series;
    std::string currency;
    std::string title;
    std::optional<std::string> subtitle;
    bool showFilter = false;
    // How long after the card is first shown its entrance starts.
    std::chrono::milliseconds entranceDelay{0};
  };
  static constexpr std::array<const char*, 5> kRanges = {"6M", "1Y", "3Y", "5Y", "All"};

  NetWorthChart(const ScreenContext& context, Inputs inputs);
  ~NetWorthChart() override;

  // A new series (and display currency) from the host; range and window end stay.
  void setSeries(std::vector<ReportRow> series, std::string currency);

  // What a chip tap and a slider move do.
  void chooseRange(const std::string& range);
  void slideTo(double sliderValue);

  const std::string& range() const { return range_; }
  std::optional<int> windowEnd() const { return windowEnd_; }
  bool empty() const { return months_.empty(); }
  bool compact() const { return compactWatch_.compact(); }
  // The window shown (meaningful while not empty) and its months.
  const networth::ChartWindow& window() const { return window_; }
  const std::vector<networth::MonthValue>& windowMonths() const { return shown_; }
  LineChartCanvas& canvas() { return canvas_; }
  NetWorthFilterMenu& filterMenu() { return filterMenu_; }
  Gtk::Scale& slider() { return slider_; }

 private:
  // Signal handlers
  void onFilterPicked(const std::string& value);
  void onSliderMoved();

  // Rebuild from state
  void rebuild();
  void showHeader();
  void showFilterMenu();
  void showChips();
  void showSlider();
  void showLine();
  void applyLook();
  NetWorthFilter filter() const;
  std::vector<Account> accounts() const;
  std::string symbol() const;

  ProviderContainer& container_;
  Inputs inputs_;
  std::string range_ = "1Y";
  std::optional<int> windowEnd_;
  std::vector<networth::MonthValue> months_;
  networth::ChartWindow window_;
  std::vector<networth::MonthValue> shown_;
  bool settingSlider_ = false;
  ScopedConnection filterWatch_;
  ScopedConnection accountsWatch_;
  sigc::connection themeChanged_;

  // Widgets
  Gtk::Stack body_;
  Gtk::Box chart_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box headline_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Box valueRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label latestValue_;
  Gtk::Label changeBadge_;
  NetWorthFilterMenu filterMenu_;
  Gtk::ScrolledWindow chipScroll_;
  Gtk::Box chips_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::array<Gtk::Button, kRanges.size()> chipButtons_;
  LineChartCanvas canvas_;
  Gtk::Box sliderBox_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label caption_;
  Gtk::Scale slider_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label emptyText_;
  CompactWidthWatch compactWatch_;
};

}  // namespace vandrelle
