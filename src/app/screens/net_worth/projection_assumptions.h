#pragma once

#include <string>
#include <vector>

#include "app/services/planning/projection_point.h"
#include "app/services/planning/projection_service.h"

namespace vandrelle::projections {

// What the user assumes for the projection, at the values the tab starts
// with each time it is shown. Never stored.
struct ProjectionAssumptions {
  double monthlyContribution = 500;
  int contributionYears = 25;
  double expectedReturn = 5;  // percent a year
  double inflation = 2;       // percent a year
  int totalYears = 25;
  double withdrawalRate = 4;  // percent of the value a year, while not fixed
  int withdrawAfterYears = 25;
  bool useFixedWithdrawal = false;
  double fixedMonthlyWithdrawal = 2000;

  bool operator==(const ProjectionAssumptions&) const = default;
};

// The assumption rows, in the order the tab shows them.
enum class AssumptionField {
  monthlyContribution,
  contributionYears,
  expectedReturn,
  inflation,
  totalYears,
  withdrawAfterYears,
  fixedMonthlyWithdrawal,
  withdrawalRate,
};

// How a row's value lies on its slider and reads as text.
enum class AssumptionScale {
  amount,         // the cubic amount track; the symbol and a whole amount
  years,          // whole years on the track; "25 yrs"
  returnPercent,  // the three-piece return track; "5.0%"
  percent,        // the percent itself on the track; "2.0%"
};

// One row: its key, its label, the title of its typed-value dialog, how it scales,
// and the ranges of its slider and of its dialog. A dialog may reach past
// the slider's track; the typed value then stays in force with the slider
// resting at the track's end.
struct AssumptionRow {
  AssumptionField field;
  const char* key;  // names the row's widgets
  const char* label;
  const char* dialogTitle;
  AssumptionScale scale;
  double sliderMin;
  double sliderMax;
  double sliderStep;  // one key press
  double dialogMin;
  double dialogMax;
};

const AssumptionRow& assumptionRow(AssumptionField field);
// Every row in order; the fixed and the rate row both, of which the tab
// shows one by the withdrawal type.
const std::vector<AssumptionRow>& assumptionRows();
// Whether the row shows for these assumptions.
bool rowShown(AssumptionField field, const ProjectionAssumptions& assumptions);

double fieldValue(const ProjectionAssumptions& assumptions, AssumptionField field);
// Stores `value` in the row's field; the year fields round it to the nearest
// whole number, halves away from zero.
void setField(ProjectionAssumptions& assumptions, AssumptionField field, double value);

// The row's value text ("€500", "25 yrs", "5.0%"), with the base currency's symbol.
std::string valueText(const AssumptionRow& row, double value, const std::string& symbol);
// Where the slider rests for `value`, within its track.
double sliderPosition(const AssumptionRow& row, double value);
// The value a slider position sets (the year rows round it later, in setField).
double valueAtSlider(const AssumptionRow& row, double position);

// The projection's inputs: the fixed amount only in fixed mode, the rate
// only in rate mode.
ProjectionService::Assumptions projectionInputs(const ProjectionAssumptions& assumptions, double startValue);

// The summary's two figures: the last point's value in today's money, and
// the withdrawal a year it supports (12 × the fixed monthly amount in fixed
// mode, since that is what the projection withdraws; else the rate's share
// of the final value).
struct ProjectionSummary {
  double finalRealValue = 0;
  double annualWithdrawal = 0;
};
// `points` must not be empty.
ProjectionSummary projectionSummary(const std::vector<ProjectionPoint>& points,
                                    const ProjectionAssumptions& assumptions);

}  // namespace vandrelle::projections
