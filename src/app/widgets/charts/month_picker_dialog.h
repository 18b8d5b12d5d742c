#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/clock/clock.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// A year-and-month picker, a dialog of the modal host: a year between 2000
// and the year of `now` with arrows to step through them, the twelve months
// of that year (those after the month of `now` cannot be picked), and
// "Cancel". It opens on the year of `now` with its month marked. Picking a
// month answers it as "yyyy-MM"; "Cancel", the scrim or Escape answer nothing.
//
// Named: "month_picker", "month_picker_year", "month_picker_previous_year",
// "month_picker_next_year", "month_picker_month_<1..12>",
// "month_picker_cancel".
// Threads: main loop only.
class MonthPickerDialog {
 public:
  static constexpr int kFirstYear = 2000;

  static Task<std::optional<std::string>> show(ModalHost& host, LocalDateTime now);
};

}  // namespace vandrelle
