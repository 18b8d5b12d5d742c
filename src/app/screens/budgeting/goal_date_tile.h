#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/widgets/date_row_button.h"
#include "platform/async/liveness.h"
#include "platform/clock/clock.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The target-date tile of the goal sheets: "Set Target Date (optional)", or
// "Target: " and the date in the form "Mar 5, 2027", beside a calendar
// icon; the text is its accessible name. A press opens the date picker on
// the days `limits` gives at that moment (widened to hold the day shown
// first); a picked day replaces the date, a cancelled picker keeps it.
//
// Named "goal_date_row".
// Threads: main loop only.
class GoalDateTile : public DateRowButton {
 public:
  // A year: how far ahead the picker opens without a date, and how far back
  // an edited goal's picker reaches.
  static constexpr std::chrono::days kYear{365};
  // The last day the picker offers, counted from now.
  static constexpr std::chrono::days kReach{3650};

  struct PickerDays {
    LocalDateTime shownFirst;
    LocalDateTime first;
    LocalDateTime last;
  };
  using Limits = std::function<PickerDays(LocalDateTime now, const std::optional<LocalDateTime>& date)>;

  GoalDateTile(ModalHost& host, std::optional<LocalDateTime> date, Limits limits);

  const std::optional<LocalDateTime>& date() const { return date_; }

 private:
  // Signal handlers
  void onPressed();

  // Rebuild from state
  void showDate();

  ModalHost& host_;
  std::optional<LocalDateTime> date_;
  Limits limits_;
  Liveness liveness_;
};

}  // namespace vandrelle
