#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/label.h>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/async/task.h"
#include "platform/clock/clock.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The days a date picker lets the user choose, both ends included. The
// range is widened to hold the initial day, so a stored date outside the
// usual limits can still be kept.
struct DayRange {
  std::chrono::local_days first;
  std::chrono::local_days last;

  static DayRange around(LocalDateTime initial, LocalDateTime first, LocalDateTime last);
  bool contains(std::chrono::local_days day) const { return first <= day && day <= last; }
};

// The calendar dialog of the forms: a month calendar opened on the initial
// day (the arrow keys move the shown day by a day or a week), "Cancel" and
// "OK". "OK" (or a double click, or Enter on the calendar)
// gives the shown day when it lies in the range; a day outside it disables
// "OK". "Cancel", a click on the scrim and Escape give nothing.
//
// Children named "date_picker", "date_picker_calendar", "date_picker_cancel",
// "date_picker_ok".
//
// Threads: main loop only.
class DatePickerDialog : public Gtk::Box {
 public:
  DatePickerDialog(LocalDateTime initial, DayRange range, std::function<void(std::chrono::local_days)> onPick,
                   std::function<void()> onCancel);

  // The day the calendar shows as selected.
  std::chrono::local_days shownDay() const;
  // Selects `day` on the calendar, as a click on it would.
  void showDay(std::chrono::local_days day);

 private:
  // Signal handlers
  void onDayChanged();
  void onConfirm();

  DayRange range_;
  std::function<void(std::chrono::local_days)> onPick_;
  std::function<void()> onCancel_;

  // Widgets
  Gtk::Label title_;
  Gtk::Calendar calendar_;
  Gtk::Box buttons_;
  Gtk::Button cancel_;
  Gtk::Button ok_;
};

// Opens the picker as a dialog on `host`; gives the picked day at local
// midnight, or none when the dialog was closed without a pick.
Task<std::optional<LocalDateTime>> showDatePickerDialog(ModalHost& host, LocalDateTime initial, LocalDateTime first,
                                                        LocalDateTime last);

}  // namespace vandrelle
