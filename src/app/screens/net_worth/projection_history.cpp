/*
 * Switches the projections tab's history section between spinner, error, empty card and chart,
 * following the state of the async series. setSeries reads that state, and showMonths chooses the
 * content. The NetWorthChart is created once and then only updated, and shown_ spares the frame
 * from repacking content it already shows.
 */
#include "app/screens/net_worth/projection_history.h"

#include "app/screens/net_worth/card_message.h"
#include "app/widgets/charts/net_worth_chart.h"

namespace vandrelle {

ProjectionHistory::ProjectionHistory(const ScreenContext& context) : context_(context) {
  set_name("projection_history");
  empty_.set_name("history_empty");
  addCardMessage(empty_, "As you use the app, your historical net worth trend will appear here.");
  showLoading();
}

ProjectionHistory::~ProjectionHistory() = default;

void ProjectionHistory::setSeries(const AsyncValue<std::vector<ReportRow>>& series, const std::string& currency) {
  // An error while a reload is still loading does not count as a failure. A value present then
  // still shows; with no value, nothing changes, because the last branch needs there to be no
  // error.
  const bool failed = series.hasError() && !series.isLoading();
  if (const auto* rows = series.valueOrNull(); rows && !failed) {
    showMonths(*rows, currency);
  } else if (failed) {
    showError(series.error());
  } else if (!series.hasError()) {
    showLoading();
  }
}

void ProjectionHistory::showMonths(const std::vector<ReportRow>& rows, const std::string& currency) {
  // An empty series shows the empty card but keeps chart_, so a later series with months updates
  // the same chart.
  Gtk::Widget* content = &empty_;
  if (!rows.empty() && chart_) {
    chart_->setSeries(rows, currency);
    content = chart_.get();
  } else if (!rows.empty()) {
    chart_ = std::make_unique<NetWorthChart>(context_, NetWorthChart::Inputs{.series = rows,
                                                                             .currency = currency,
                                                                             .title = "Net Worth Trend",
                                                                             .showFilter = true});
    content = chart_.get();
  }
  // The content shown already stays in place, so a new series only redraws it.
  if (content == shown_) {
    showKeptContent();
  } else {
    showContent(*content);
    // Recorded only after packing, so the next call can compare against what is actually shown.
    shown_ = content;
  }
}

}  // namespace vandrelle
