/*
 * Drives the projections tab's controls with real keyboard and pointer input sent through the X
 * server, one parameterised test per row of a control table. Each Row names a control, how it is
 * pressed, a prepare step that shows the tab and scrolls to the control, a finder for the widget,
 * and a done check. The done check pumps the main loop until the expected effect appears. After
 * preparing, the fixture snapshots every assumption's text and slider position so done checks can
 * tell what a press changed. projectionsTable gathers the rows for assumptions, the typed-value
 * dialog, withdrawal-type segments and the history chart.
 */
#include <gtkmm/entry.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/screens/net_worth/projection_history.h"
#include "app/screens/net_worth/projections_tab.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "app/widgets/charts/net_worth_filter_menu.h"
#include "app/screens/net_worth/typed_value_dialog.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/app/screens/controls/filter_menu_pick.h"
#include "tests/app/screens/net_worth/projections_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

using projections::AssumptionField;

class ProjectionsTabControls : public ProjectionsTabTest,
                               public ::testing::WithParamInterface<ControlRow<ProjectionsTabControls>> {
 public:
  // The tab with its initial assumptions; with `fixed`, the withdrawal type
  // is "Fixed" so its amount row shows. Each row's text and slider as shown
  // then are kept, to tell what a press changed.
  void showAssumptions(bool fixed = false) {
    showTab();
    if (fixed) {
      // Segment 1 is Fixed; waiting for the fixed row keeps the snapshot below from catching the
      // old layout.
      ASSERT_TRUE(WidgetFinder::activate(segment(1)));
      ASSERT_TRUE(pumpUntil([&] { return tab().row(AssumptionField::fixedMonthlyWithdrawal).is_visible(); }));
    }
    // Each index below kFields is cast to a field, so the loop relies on the eight fields being
    // numbered 0 to 7.
    for (std::size_t at = 0; at < kFields; ++at) {
      const auto field = static_cast<AssumptionField>(at);
      shownText_[at] = valueText(field);
      shownPosition_[at] = sliderValue(field);
    }
  }
  // The typed-value dialog of `field` open, its text replaced by `typed`
  // through the X server.
  void typedInDialog(AssumptionField field, const std::string& typed) {
    showAssumptions();
    openDialog(field);
    // Keys sent through the X server go to the focused widget, so typing waits until the entry
    // holds focus.
    ASSERT_TRUE(pumpUntil([&] { return entry().has_focus(); })) << "the dialog's field takes the focus";
    // Ctrl+A selects the prefilled text, so the typed text replaces it instead of being added to
    // it.
    pressKeyThroughX(window(), GDK_KEY_a, GDK_CONTROL_MASK);
    typeThroughX(window(), typed);
    // Waiting for the exact text ensures every key has arrived before the caller presses anything.
    ASSERT_TRUE(pumpUntil([&] { return entry().get_text() == typed; }));
  }

  // The tab with a stored balance, so its history shows the trend chart.
  void showHistoryChart() {
    seedBalance("eur", 2500, "EUR");
    showAssumptions();
    // The chart pointer is empty until the history has data, so it is tested before being
    // dereferenced.
    ASSERT_TRUE(pumpUntil([&] { return tab().history().chart() && WidgetFinder::isShowing(*tab().history().chart()); }));
    scrollIntoView(historyChart());
  }
  NetWorthChart& historyChart() { return *tab().history().chart(); }

  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& modalHost() { return world_.modalHost(); }
  Gtk::Widget& segment(int position) {
    return WidgetFinder::requireByName(tab(), "withdrawal_type_" + std::to_string(position));
  }
  // The top modal content is cast to TypedValuePanel, so this is valid only while the typed-value
  // dialog is the top modal.
  Gtk::Entry& entry() { return dynamic_cast<TypedValuePanel&>(*world_.modalHost().topContent()).entry(); }
  Gtk::Widget& onDialog(const std::string& name) {
    return WidgetFinder::requireByName(*world_.modalHost().topContent(), name);
  }
  // closed and shows return pumpUntil's result, so a condition that never holds within its wait
  // yields false.
  bool closed() { return pumpUntil([&] { return !dialogOpen(); }); }
  bool shows(AssumptionField field, const std::string& text) {
    return pumpUntil([&] { return valueText(field) == text; });
  }
  const std::string& shownText(AssumptionField field) { return shownText_[static_cast<std::size_t>(field)]; }
  double shownPosition(AssumptionField field) { return shownPosition_[static_cast<std::size_t>(field)]; }
  using ProjectionsTabTest::dialogOpen;
  using ProjectionsTabTest::sliderValue;
  using ProjectionsTabTest::tab;
  using ProjectionsTabTest::valueText;

 private:
  static constexpr std::size_t kFields = 8;
  std::array<std::string, kFields> shownText_;
  // Filled in by showAssumptions and zero until then.
  std::array<double, kFields> shownPosition_{};
};

namespace projections_table {

using Row = ControlRow<ProjectionsTabControls>;
using Test = ProjectionsTabControls;

// One assumption row: its field, the name prefix joined with _slider and _value to find its
// widgets, the label used in test names, and whether Fixed must be chosen for the row to show.
struct Assumption {
  AssumptionField field;
  std::string key;
  std::string label;
  bool fixedMode = false;
};

const std::vector<Assumption> kAssumptions = {
    {AssumptionField::monthlyContribution, "monthly_contribution", "Monthly contribution"},
    {AssumptionField::contributionYears, "contribution_years", "Contribution until year"},
    {AssumptionField::expectedReturn, "expected_return", "Expected annual return"},
    {AssumptionField::inflation, "inflation", "Inflation"},
    {AssumptionField::totalYears, "total_years", "Total years"},
    {AssumptionField::withdrawAfterYears, "withdraw_after_years", "Start withdrawing after"},
    {AssumptionField::fixedMonthlyWithdrawal, "fixed_monthly_withdrawal", "Fixed monthly withdrawal", true},
    {AssumptionField::withdrawalRate, "withdrawal_rate", "Withdrawal rate"},
};

// The tab is taller than the window: the control is scrolled to first, as
// a person scrolls the page before reaching for it.
std::function<void(Test&)> showingControl(bool fixed, Row::Find find) {
  return [fixed, find](Test& t) {
    t.showAssumptions(fixed);
    // After a fatal assertion in showAssumptions the tab may not be ready, so the control is not
    // looked up.
    if (!::testing::Test::HasFatalFailure()) scrollIntoView(find(t));
  };
}

// How far along its track a pointer click lands: past every initial value.
constexpr double kClickAlong = 0.8;
// The thumb's own width keeps the track's ends in from the widget's.
constexpr double kClickSlack = 0.1;

// An assumption's slider and value: Right on the slider moves it one step,
// a click on its track moves it there, and its value opens the dialog.
std::vector<Row> assumptionRows(const Assumption& a) {
  Row::Find slider = [key = a.key](Test& t) -> Gtk::Widget& {
    return WidgetFinder::requireByName(t.tab(), key + "_slider");
  };
  Row::Find value = [key = a.key](Test& t) -> Gtk::Widget& { return WidgetFinder::requireByName(t.tab(), key + "_value"); };
  const auto prepare = showingControl(a.fixedMode, slider);
  const AssumptionField field = a.field;
  std::vector<Row> rows{
      Row{.control = a.label + " slider Right",
          .by = PressBy::keyboard,
          .key = GDK_KEY_Right,
          .prepare = prepare,
          .find = slider,
          .effect = "moves the slider one step up and shows the new value",
          .done =
              [field](Test& t) {
                // Right must move the slider by exactly the adjustment's step increment from the
                // snapshotted position, and the value text must change with it.
                const double step = t.tab().row(field).slider().get_adjustment()->get_step_increment();
                return pumpUntil([&] {
                  return std::abs(t.sliderValue(field) - (t.shownPosition(field) + step)) < 1e-9 &&
                         t.valueText(field) != t.shownText(field);
                });
              }},
      Row{.control = a.label + " slider track",
          .prepare = prepare,
          .find = slider,
          .effect = "a click on the track moves the value up to that place",
          .done =
              [field](Test& t) {
                const auto track = t.tab().row(field).slider().get_adjustment();
                const double range = track->get_upper() - track->get_lower();
                // On a track from 0 to 50 the aim is 40, and the slider may land anywhere within 5
                // of it.
                const double aimed = track->get_lower() + kClickAlong * range;
                return pumpUntil([&] {
                  return std::abs(t.sliderValue(field) - aimed) < kClickSlack * range &&
                         t.valueText(field) != t.shownText(field);
                });
              },
          .gesture =
              [](Test&, Gtk::Widget& shown) {
                // The click lands at 80% of the widget's width, halfway down.
                clickWithPointer(shown, static_cast<int>(shown.get_allocated_width() * kClickAlong),
                                 shown.get_allocated_height() / 2);
              }},
  };
  // The rows byPointerAndKeys makes from the value row are appended after the slider's two rows.
  for (Row& press : byPointerAndKeys(Row{
           .control = a.label + " value",
           .prepare = showingControl(a.fixedMode, value),
           .find = value,
           .effect = "opens the typed-value dialog holding the value",
           .done = [](Test& t) { return pumpUntil([&] { return t.dialogOpen() && !t.entry().get_text().empty(); }); }}))
    rows.push_back(std::move(press));
  return rows;
}

// Every dialog row starts from 3.5 typed into the inflation dialog; rows that apply expect 3.5%,
// and rows that cancel or dismiss expect the 2.0% shown before.
const auto typedInflation = [](Test& t) { t.typedInDialog(AssumptionField::inflation, "3.5"); };
const auto inflationUnchanged = [](Test& t) { return t.closed() && t.shows(AssumptionField::inflation, "2.0%"); };

std::vector<Row> dialogRows() {
  std::vector<Row> rows = joined<Test>({
      byPointerAndKeys(Row{.control = "Dialog Apply",
                           .prepare = typedInflation,
                           .find = [](Test& t) -> Gtk::Widget& { return t.onDialog("typed_value_apply"); },
                           .effect = "closes the dialog and the row takes the typed value",
                           .done = [](Test& t) { return t.closed() && t.shows(AssumptionField::inflation, "3.5%"); }}),
      byPointerAndKeys(Row{.control = "Dialog Cancel",
                           .prepare = typedInflation,
                           .find = [](Test& t) -> Gtk::Widget& { return t.onDialog("typed_value_cancel"); },
                           .effect = "closes the dialog and the row keeps its value",
                           .done = inflationUnchanged}),
      {Row{.control = "Dialog field Return",
           .by = PressBy::keyboard,
           .key = GDK_KEY_Return,
           .prepare = typedInflation,
           .find = [](Test& t) -> Gtk::Widget& { return t.entry(); },
           .effect = "applies the typed value as Apply does",
           .done = [](Test& t) { return t.closed() && t.shows(AssumptionField::inflation, "3.5%"); }}},
      dismissRows<Test>(
          "Dialog", typedInflation, [](Test& t) -> Gtk::Widget& { return t.entry(); },
          [](Test& t) -> Gtk::Widget& { return topPanelOf(t.modalHost()); }, inflationUnchanged),
  });
  return rows;
}

// Fixed mode shows when the fixed amount row is visible and the rate row is hidden; rateShown
// checks the reverse.
bool fixedShown(Test& t) {
  return pumpUntil([&] {
    return t.tab().row(AssumptionField::fixedMonthlyWithdrawal).is_visible() &&
           !t.tab().row(AssumptionField::withdrawalRate).is_visible();
  });
}
bool rateShown(Test& t) {
  return pumpUntil([&] {
    return !t.tab().row(AssumptionField::fixedMonthlyWithdrawal).is_visible() &&
           t.tab().row(AssumptionField::withdrawalRate).is_visible();
  });
}

// One Tab stop, the selected segment; Right and Left choose its neighbour.
std::vector<Row> withdrawalTypeRows() {
  // Both prepares scroll to segment 0 to bring the segmented control into view; initial leaves
  // Rate chosen, while fixed chooses Fixed first.
  const auto initial = showingControl(false, [](Test& t) -> Gtk::Widget& { return t.segment(0); });
  const auto fixed = showingControl(true, [](Test& t) -> Gtk::Widget& { return t.segment(0); });
  return {
      Row{.control = "Withdrawal type Fixed", .prepare = initial,
          .find = [](Test& t) -> Gtk::Widget& { return t.segment(1); },
          .effect = "shows the fixed monthly withdrawal instead of the rate", .done = fixedShown},
      Row{.control = "Withdrawal type Fixed", .by = PressBy::keyboard, .key = GDK_KEY_Right, .prepare = initial,
          .find = [](Test& t) -> Gtk::Widget& { return t.segment(0); },
          .effect = "shows the fixed monthly withdrawal instead of the rate", .done = fixedShown},
      Row{.control = "Withdrawal type Rate", .prepare = fixed,
          .find = [](Test& t) -> Gtk::Widget& { return t.segment(0); },
          .effect = "shows the withdrawal rate instead of the fixed amount", .done = rateShown},
      Row{.control = "Withdrawal type Rate", .by = PressBy::keyboard, .key = GDK_KEY_Left, .prepare = fixed,
          .find = [](Test& t) -> Gtk::Widget& { return t.segment(1); },
          .effect = "shows the withdrawal rate instead of the fixed amount", .done = rateShown},
  };
}

// The history's trend chart: its range chips and its filter's pop-up.
std::vector<Row> historyRows() {
  // Every history row first seeds a balance, so the chart exists and has been scrolled into view.
  const auto chart = [](Test& t) { t.showHistoryChart(); };
  return joined<Test>({
      byPointerAndKeys(Row{
          .control = "History range chip 6M",
          .prepare = chart,
          .find = [](Test& t) -> Gtk::Widget& { return WidgetFinder::requireByName(t.historyChart(), "range_chip_6M"); },
          .effect = "shows the last six months of the history",
          .done = [](Test& t) { return pumpUntil([&] { return t.historyChart().range() == "6M"; }); }}),
      byPointerAndKeys(Row{
          .control = "History filter",
          .prepare = chart,
          .find = [](Test& t) -> Gtk::Widget& { return t.historyChart().filterMenu(); },
          .effect = "opens the filter's pop-up; its second entry becomes the chosen filter",
          .done =
              [](Test& t) {
                // The row's press method and the pop-up's widget name are passed on along with the
                // filter menu.
                return filterPicksItsSecondChoice(t.window(), t.historyChart().filterMenu(), t.GetParam().by,
                                                  "projections_history_filter_popover");
              }}),
  });
}

// Rows are gathered in a fixed order: each assumption's slider and value rows, then the dialog,
// withdrawal-type and history rows.
std::vector<Row> projectionsTable() {
  std::vector<Row> rows;
  for (const Assumption& a : kAssumptions)
    for (Row& row : assumptionRows(a)) rows.push_back(std::move(row));
  for (Row& row : dialogRows()) rows.push_back(std::move(row));
  for (Row& row : withdrawalTypeRows()) rows.push_back(std::move(row));
  for (Row& row : historyRows()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace projections_table

// Each instance runs one row of the table against the test window.
TEST_P(ProjectionsTabControls, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// One test instance per table row, named by controlRowName.
INSTANTIATE_TEST_SUITE_P(ProjectionsTab, ProjectionsTabControls,
                         ::testing::ValuesIn(projections_table::projectionsTable()),
                         controlRowName<ProjectionsTabControls>);

}  // namespace vandrelle::testkit
