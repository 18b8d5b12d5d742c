#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screen_context.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/async_section.h"
#include "app/widgets/glass_card.h"
#include "platform/state/async_value.h"

namespace vandrelle {

class NetWorthChart;

// The projections tab's history of the monthly net-worth series: a spinner
// while it loads, "Error: " and the message when it failed, a card saying
// "As you use the app, your historical net worth trend will appear here."
// for an empty series, else the NetWorthChart "Net Worth Trend" with the
// account filter, made with the first months and kept, so its range and
// window stay while the series changes.
//
// Named "projection_history"; children "async_spinner", "async_error",
// "history_empty", "net_worth_chart".
// Threads: main loop only.
class ProjectionHistory : public AsyncSectionFrame {
 public:
  explicit ProjectionHistory(const ScreenContext& context);
  ~ProjectionHistory() override;

  void setSeries(const AsyncValue<std::vector<ReportRow>>& series, const std::string& currency);

  // The chart once the series has had months; else null.
  NetWorthChart* chart() const { return chart_.get(); }

 private:
  void showMonths(const std::vector<ReportRow>& rows, const std::string& currency);

  const ScreenContext& context_;
  std::unique_ptr<NetWorthChart> chart_;
  Gtk::Widget* shown_ = nullptr;  // the content packed last: the chart or the empty card

  // Widgets
  GlassCard empty_;
};

}  // namespace vandrelle
