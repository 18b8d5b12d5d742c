/*
 * Builds the Projections tab and recomputes the whole projection whenever the assumptions or the
 * start value change. The constructor lays out the widgets, fills rows_ through
 * fillAssumptionsCard before anything calls row(), and connects three provider watches that
 * refresh the history or fetch the start value again. Slider moves, typed values and the
 * withdrawal-type choice all write into assumptions_ and end in showProjection. That method
 * redraws every row's text, position and visibility, then shows either the chart with the summary
 * or the empty card. Each asynchronous answer passes through liveness_.guard.
 */
#include "app/screens/net_worth/projections_tab.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/net_worth/card_message.h"
#include "app/screens/net_worth/typed_value_dialog.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/label_font.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

using projections::AssumptionField;

constexpr int kSpacing = 16;
constexpr double kAssumptionsRadius = 18;
constexpr int kRowSpacing = 14;
constexpr const char* kProjectionEmptyText = "Adjust the sliders above to see a projection of your future net worth.";

// Segment order gives the position its meaning: 0 is the rate and 1 is the fixed amount, as
// onWithdrawalType and showProjection's select both assume.
std::vector<SegmentedChoice::Segment> withdrawalSegments() { return {{.label = "% Rate"}, {.label = "Fixed"}}; }

}  // namespace

// The choice starts on segment 0, but the showProjection call at the end of the constructor
// selects the segment that matches assumptions_ in any case.
ProjectionsTab::ProjectionsTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, kSpacing),
      context_(context),
      history_(context),
      assumptionsCard_(kAssumptionsRadius, GlassCard::kDefaultPadding, kRowSpacing),
      withdrawalType_("withdrawal_type", withdrawalSegments(), 0,
                      [this](std::size_t position) { onWithdrawalType(position); }) {
  set_name("projections_tab");
  pack_start(heading("Projections", "projections_heading", 18), Gtk::PACK_SHRINK);
  pack_start(history_, Gtk::PACK_SHRINK);
  // This must run before row() or showProjection is used, because rows_ holds null pointers until
  // fillAssumptionsCard stores the rows.
  fillAssumptionsCard();
  pack_start(assumptionsCard_, Gtk::PACK_SHRINK);

  projectionEmpty_.set_name("projection_empty");
  addCardMessage(projectionEmpty_, kProjectionEmptyText);
  projection_.addPart(projectionChart_, "chart");
  projection_.addPart(projectionEmpty_, "empty");
  pack_start(projection_, Gtk::PACK_SHRINK);
  // summary_ is kept out of the show_all below, so only showProjection makes it visible, and only
  // once there are points.
  summary_.set_no_show_all(true);
  pack_start(summary_, Gtk::PACK_SHRINK);
  show_all();
  // The mode decides which of the two withdrawal rows shows, whatever a parent's show_all does.
  row(AssumptionField::fixedMonthlyWithdrawal).set_no_show_all(true);
  row(AssumptionField::withdrawalRate).set_no_show_all(true);

  ProviderContainer& container = context.container();
  // The cash-flow and net-worth watches each refresh only their own part. A base-currency change
  // refreshes both, because the history's currency and the converted start value both depend on
  // it.
  seriesWatch_ = container.watch(monthlyCashFlowProvider, [this] { showHistory(); });
  netWorthWatch_ = container.watch(netWorthProvider, [this] { fetchStartValue(); });
  currencyWatch_ = container.watch(baseCurrencyProvider, [this] {
    showHistory();
    fetchStartValue();
  });
  // Fetches at once only when a net worth is already there; otherwise the netWorthProvider watch
  // starts the fetch, and startValue_ stays 0 until then.
  if (container.read(netWorthProvider).hasValue()) fetchStartValue();
  showHistory();
  // Runs even with startValue_ still 0, so the rows show their default values and a first
  // projection appears straight away.
  showProjection();
}

ProjectionsTab::~ProjectionsTab() = default;

// The rows in table order, "Withdrawal Phase" and the withdrawal type around the first row of that phase.
void ProjectionsTab::fillAssumptionsCard() {
  assumptionsCard_.set_name("assumptions_card");
  assumptionsCard_.pack_start(heading("Assumptions", "assumptions_heading", 15), Gtk::PACK_SHRINK);
  for (const auto& row : projections::assumptionRows()) {
    const AssumptionField field = row.field;
    // The phase heading goes before the withdrawAfterYears row and the type row goes after it, so
    // each appears once as long as that field occurs once in assumptionRows().
    const bool phaseStarts = field == AssumptionField::withdrawAfterYears;
    if (phaseStarts) {
      Gtk::Label& phase = heading("Withdrawal Phase", "withdrawal_heading", 14);
      phase.set_margin_top(6);
      assumptionsCard_.pack_start(phase, Gtk::PACK_SHRINK);
    }
    // Each row's two callbacks capture the field by value, so one pair of handlers serves every
    // row.
    auto* slider = Gtk::manage(new AssumptionSliderRow(
        row, [this, field](double position) { onSlid(field, position); }, [this, field] { onValuePressed(field); }));
    // The slot is the field's enum value, so rows_ must have room for every field; row() reads the
    // same index.
    rows_[static_cast<std::size_t>(field)] = slider;
    assumptionsCard_.pack_start(*slider, Gtk::PACK_SHRINK);
    if (phaseStarts) assumptionsCard_.pack_start(withdrawalTypeRow(), Gtk::PACK_SHRINK);
  }
}

Gtk::Box& ProjectionsTab::withdrawalTypeRow() {
  auto* typeRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto* caption = Gtk::manage(new Gtk::Label("Withdrawal type"));
  caption->set_xalign(0);
  caption->get_style_context()->add_class("assumption-label");
  // Styles the two segments from withdrawalSegments, and gives each one whose child is a label an
  // 11-pixel semibold font.
  for (std::size_t segment = 0; segment < 2; ++segment) {
    withdrawalType_.segment(segment).get_style_context()->add_class("assumption-segment");
    if (auto* label = dynamic_cast<Gtk::Label*>(withdrawalType_.segment(segment).get_child()))
      setLabelFont(*label, 11, Pango::WEIGHT_SEMIBOLD);
  }
  withdrawalType_.set_valign(Gtk::ALIGN_CENTER);
  withdrawalType_.set_homogeneous(true);
  typeRow->pack_start(*caption, Gtk::PACK_EXPAND_WIDGET);
  typeRow->pack_end(withdrawalType_, Gtk::PACK_SHRINK);
  return *typeRow;
}

// Creates a managed, bold, left-aligned label in the primary text colour; the container it is
// packed into takes ownership of it.
Gtk::Label& ProjectionsTab::heading(const char* text, const char* name, int pixels) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->set_xalign(0);
  setLabelFont(*label, pixels, Pango::WEIGHT_BOLD);
  addWidgetCss(*label, "color: @vd_textPrimary;");
  return *label;
}

// at() throws std::out_of_range for an index past the array, and the pointer is null if
// fillAssumptionsCard has not run yet.
AssumptionSliderRow& ProjectionsTab::row(AssumptionField field) { return *rows_.at(static_cast<std::size_t>(field)); }

// The symbol is read again on every call, so a change of base currency shows on the next redraw.
std::string ProjectionsTab::symbol() const {
  return ExchangeRateService::symbolFor(context_.container().read(baseCurrencyProvider));
}

void ProjectionsTab::onSlid(AssumptionField field, double position) {
  // The slider position becomes a value through the field's row; showProjection then rewrites the
  // row's text and slider position from the stored value.
  projections::setField(assumptions_, field, projections::valueAtSlider(projections::assumptionRow(field), position));
  showProjection();
}

void ProjectionsTab::onValuePressed(AssumptionField field) {
  const auto& row = projections::assumptionRow(field);
  // The dialog clamps to the row's dialogMin..dialogMax. An empty answer (Cancel, or text that is
  // not a number) leaves assumptions_ untouched.
  showTypedValueDialog(context_.modalHost(), {.title = row.dialogTitle,
                                              .current = projections::fieldValue(assumptions_, field),
                                              .min = row.dialogMin,
                                              .max = row.dialogMax})
      .then(liveness_.guard([this, field](std::optional<double> typed) {
        if (!typed) return;
        projections::setField(assumptions_, field, *typed);
        showProjection();
      }));
}

void ProjectionsTab::onWithdrawalType(std::size_t position) {
  // Position 1 is "Fixed"; showProjection then switches which withdrawal row is visible through
  // rowShown.
  assumptions_.useFixedWithdrawal = position == 1;
  showProjection();
}

// Each change of the net worth fetches the converted total again; the newest
// fetch wins, and a failed one keeps the total shown.
void ProjectionsTab::fetchStartValue() {
  // For example, two quick changes send requests 1 and 2. If request 1 answers after request 2, it
  // no longer equals startRequest_ and is ignored.
  const unsigned request = ++startRequest_;
  DatabaseService::getTotalNetWorth().then(
      liveness_.guard([this, request](double total) {
        if (request != startRequest_) return;
        startValue_ = total;
        showProjection();
      }),
      [](std::exception_ptr) {});
}

void ProjectionsTab::showHistory() {
  ProviderContainer& container = context_.container();
  // Both providers are read fresh, so the history follows a change in either one.
  history_.setSeries(container.read(monthlyCashFlowProvider), container.read(baseCurrencyProvider));
}

void ProjectionsTab::showProjection() {
  const std::string sym = symbol();
  // Every row is redrawn, not just the one that changed, because its visibility depends on
  // useFixedWithdrawal and the symbol may have changed.
  for (const auto& r : projections::assumptionRows()) {
    AssumptionSliderRow& slider = row(r.field);
    const double value = projections::fieldValue(assumptions_, r.field);
    slider.showValue(projections::valueText(r, value, sym), projections::sliderPosition(r, value));
    slider.set_visible(projections::rowShown(r.field, assumptions_));
  }
  // Keeps the segmented choice in step with assumptions_; on the constructor's call this sets the
  // starting segment.
  withdrawalType_.select(assumptions_.useFixedWithdrawal ? 1 : 0);
  std::vector<ProjectionPoint> points =
      ProjectionService::projectNetWorth(projections::projectionInputs(assumptions_, startValue_));
  summary_.set_visible(!points.empty());
  // With no points the summary hides and the empty card shows, while the chart keeps its previous
  // projection out of sight.
  if (points.empty()) {
    projection_.showPart("empty");
    return;
  }
  summary_.setSummary(projections::projectionSummary(points, assumptions_), sym);
  projectionChart_.setProjection(std::move(points), sym);
  projection_.showPart("chart");
}

}  // namespace vandrelle
