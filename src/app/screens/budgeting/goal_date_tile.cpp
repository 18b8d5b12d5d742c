#include "app/screens/budgeting/goal_date_tile.h"

#include "app/widgets/date_picker_dialog.h"
#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kCalendarIcon = 0xE935;  // calendar_today
constexpr char kNoDateText[] = "Set Target Date (optional)";

}  // namespace

GoalDateTile::GoalDateTile(ModalHost& host, std::optional<LocalDateTime> date, Limits limits)
    : host_(host), date_(date), limits_(std::move(limits)), icon_(kCalendarIcon, 22) {
  set_name("goal_date_row");
  get_style_context()->add_class("date-row");
  text_.set_xalign(0);
  icon_.get_style_context()->add_class("date-row-icon");
  face_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  face_.pack_end(icon_, Gtk::PACK_SHRINK);
  add(face_);
  signal_clicked().connect(sigc::mem_fun(*this, &GoalDateTile::onPressed));
  showDate();
}

void GoalDateTile::onPressed() {
  const PickerDays days = limits_(Clock::now(), date_);
  showDatePickerDialog(host_, days.shownFirst, days.first, days.last)
      .then([this, alive = std::weak_ptr<bool>(alive_)](const std::optional<LocalDateTime>& picked) {
        if (!alive.lock() || !picked) return;
        date_ = *picked;
        showDate();
      });
}

void GoalDateTile::showDate() {
  const std::string text = date_ ? "Target: " + formatDateSkeleton(*date_, "yMMMd") : kNoDateText;
  text_.set_text(text);
  get_accessible()->set_name(text);
}

}  // namespace vandrelle
