/*
 * Builds the date dialog: a title, a Gtk::Calendar and Cancel/OK buttons, with shownDay and
 * showDay converting between the calendar's zero-based month and std::chrono days. Every day or
 * month change reruns onDayChanged, which keeps OK sensitive only inside range_. onConfirm checks
 * the range again before calling onPick_, so a double click or Enter on an out-of-range day does
 * nothing. showDatePickerDialog widens the range to the initial day and answers the modal with the
 * picked day or dismisses it on Cancel.
 */
#include "app/widgets/date_picker_dialog.h"

#include <algorithm>
#include <optional>

namespace vandrelle {
namespace {

using std::chrono::local_days;

// Flooring to days drops the time of day, so a late-evening moment still maps to its own date.
local_days dayOf(LocalDateTime moment) { return std::chrono::floor<std::chrono::days>(moment); }

// The days an arrow key moves the chosen day by; none for other keys.
std::optional<int> arrowStep(guint keyval) {
  // Up and Down move seven days, so the day keeps its weekday column.
  switch (keyval) {
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return -1;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return 1;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return -7;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return 7;
    default: return std::nullopt;
  }
}

}  // namespace

DayRange DayRange::around(LocalDateTime initial, LocalDateTime first, LocalDateTime last) {
  // Only the end the initial day lies beyond moves: an initial day after `last` becomes the
  // range's last day, and `first` stays as given.
  const local_days day = dayOf(initial);
  return {std::min(dayOf(first), day), std::max(dayOf(last), day)};
}

DatePickerDialog::DatePickerDialog(LocalDateTime initial, DayRange range,
                                   std::function<void(std::chrono::local_days)> onPick,
                                   std::function<void()> onCancel)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      range_(range),
      onPick_(std::move(onPick)),
      onCancel_(std::move(onCancel)),
      title_("Select date"),
      buttons_(Gtk::ORIENTATION_HORIZONTAL, 8),
      cancel_("Cancel"),
      ok_("OK") {
  set_name("date_picker");
  get_style_context()->add_class("dialog-card");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  title_.get_style_context()->add_class("dialog-title");
  title_.set_xalign(0);
  pack_start(title_, Gtk::PACK_SHRINK);

  calendar_.set_name("date_picker_calendar");
  calendar_.get_style_context()->add_class("date-picker-calendar");
  calendar_.get_accessible()->set_name("Calendar");
  calendar_.set_can_focus(true);
  // Set before any signal is connected, so the initial selection fires no handler; onDayChanged
  // runs explicitly near the end instead.
  showDay(dayOf(initial));
  calendar_.signal_day_selected().connect(sigc::mem_fun(*this, &DatePickerDialog::onDayChanged));
  // A month change moves the selected day too, possibly across the range's edge, so OK is
  // rechecked.
  calendar_.signal_month_changed().connect(sigc::mem_fun(*this, &DatePickerDialog::onDayChanged));
  calendar_.signal_day_selected_double_click().connect(sigc::mem_fun(*this, &DatePickerDialog::onConfirm));
  calendar_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        // GTK's own arrows move a keyboard day that starts nowhere near the
        // shown one (a day set from code does not move it): the arrows
        // move the shown day itself.
        if (const auto step = arrowStep(event->keyval); step && !(event->state & GDK_CONTROL_MASK)) {
          // Adding days can cross a month end; showDay then switches the calendar's month, so the
          // last day of a month plus one shows the first of the next.
          showDay(shownDay() + std::chrono::days(*step));
          return true;
        }
        if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) return false;
        onConfirm();
        return true;
      },
      false);
  pack_start(calendar_, Gtk::PACK_SHRINK);

  cancel_.set_name("date_picker_cancel");
  cancel_.get_style_context()->add_class("dialog-cancel");
  cancel_.signal_clicked().connect([this] { onCancel_(); });
  ok_.set_name("date_picker_ok");
  ok_.get_style_context()->add_class("dialog-confirm");
  ok_.signal_clicked().connect(sigc::mem_fun(*this, &DatePickerDialog::onConfirm));
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.pack_start(cancel_, Gtk::PACK_SHRINK);
  buttons_.pack_start(ok_, Gtk::PACK_SHRINK);
  pack_start(buttons_, Gtk::PACK_SHRINK);
  // Sets OK's sensitivity for the initial day, which was shown before the handlers existed.
  onDayChanged();
  show_all();
  // The keyboard starts on the calendar once the dialog is on screen.
  signal_map().connect([this] { calendar_.grab_focus(); });
}

std::chrono::local_days DatePickerDialog::shownDay() const {
  guint year = 0, month = 0, day = 0;
  calendar_.get_date(year, month, day);  // month counts from 0
  return local_days(std::chrono::year(static_cast<int>(year)) / std::chrono::month(month + 1) /
                    std::chrono::day(day));
}

void DatePickerDialog::showDay(std::chrono::local_days day) {
  const std::chrono::year_month_day date(day);
  calendar_.select_month(static_cast<unsigned>(date.month()) - 1, static_cast<int>(date.year()));
  calendar_.select_day(static_cast<unsigned>(date.day()));
}

void DatePickerDialog::onDayChanged() { ok_.set_sensitive(range_.contains(shownDay())); }

void DatePickerDialog::onConfirm() {
  const local_days day = shownDay();
  // Rechecked because a double click and Enter reach onConfirm even while OK is disabled.
  if (range_.contains(day)) onPick_(day);
}

Task<std::optional<LocalDateTime>> showDatePickerDialog(ModalHost& host, LocalDateTime initial, LocalDateTime first,
                                                        LocalDateTime last) {
  const DayRange range = DayRange::around(initial, first, last);
  return host.present<LocalDateTime>(ModalKind::dialog, [&](const ModalAnswer<LocalDateTime>& answer) {
    // Both callbacks copy `answer`; a pick becomes a LocalDateTime at the start of that day, and
    // Cancel dismisses the modal.
    return Gtk::manage(new DatePickerDialog(
        initial, range, [answer](local_days day) { answer.give(LocalDateTime(day)); }, [answer] { answer.dismiss(); }));
  });
}

}  // namespace vandrelle
