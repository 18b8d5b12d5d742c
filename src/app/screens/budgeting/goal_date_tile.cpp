/*
 * Keeps an optional goal date and shows it on a date row button. Each press asks the limits
 * function for fresh picker days around the current time, and replaces the date with a picked one.
 */
#include "app/screens/budgeting/goal_date_tile.h"

#include "app/widgets/date_picker_dialog.h"
#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

constexpr char kNoDateText[] = "Set Target Date (optional)";

}  // namespace

GoalDateTile::GoalDateTile(ModalHost& host, std::optional<LocalDateTime> date, Limits limits)
    : DateRowButton("goal_date_row"), host_(host), date_(date), limits_(std::move(limits)) {
  signal_clicked().connect(sigc::mem_fun(*this, &GoalDateTile::onPressed));
  showDate();
}

void GoalDateTile::onPressed() {
  const PickerDays days = limits_(Clock::now(), date_);
  showDatePickerDialog(host_, days.shownFirst, days.first, days.last)
      .then(liveness_.guard([this](const std::optional<LocalDateTime>& picked) {
        if (!picked) return;
        date_ = *picked;
        showDate();
      }));
}

void GoalDateTile::showDate() {
  setText(date_ ? "Target: " + formatDateSkeleton(*date_, "yMMMd") : kNoDateText);
}

}  // namespace vandrelle
