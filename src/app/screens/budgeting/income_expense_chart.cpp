/*
 * Wraps an IncomeExpensePainter in a GTK drawing area. It feeds the painter theme colours, months
 * and animation progress, and turns pointer events into the painter's touched bar. setMonths
 * either animates the change through the FrameAnimator, whose ticks set the painter's progress and
 * redraw, or finishes the change at once when the chart is not mapped. The height depends on the
 * width, chosen by income_expense_scale::isCompact.
 */
#include "app/screens/budgeting/income_expense_chart.h"

#include "app/widgets/theme_host.h"
#include "app/screens/budgeting/income_expense_scale.h"

namespace vandrelle {

IncomeExpenseChart::IncomeExpenseChart()
    : change_(*this, std::chrono::milliseconds(IncomeExpensePainter::kChangeMilliseconds), [this](double progress) {
        painter_.setProgress(progress);
        queue_draw();
      }) {
  set_name("income_expense_chart");
  // Without these masks, the motion, press, release and crossing handlers below would get no
  // events.
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
  auto accessible = get_accessible();
  accessible->set_name(kAccessibleName);
  accessible->set_role(Atk::ROLE_CHART);
  followTheme();
  // The connection is kept so the destructor can disconnect it, so a later theme change cannot
  // call followTheme on a destroyed chart.
  themeChanged_ = ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &IncomeExpenseChart::followTheme));
}

IncomeExpenseChart::~IncomeExpenseChart() { themeChanged_.disconnect(); }

void IncomeExpenseChart::followTheme() {
  const auto& colors = ThemeHost::instance().colors();
  painter_.setColors({.income = colors.success,
                      .expenses = colors.danger,
                      .text = colors.textSecondary,
                      .grid = colors.divider});
  queue_draw();
}

void IncomeExpenseChart::setMonths(std::vector<IncomeExpenseMonth> months, std::string symbol) {
  painter_.setMonths(std::move(months), std::move(symbol));
  if (get_mapped()) {
    change_.start();
  } else {
    change_.finish();  // nothing was shown to change from
  }
}

Gtk::SizeRequestMode IncomeExpenseChart::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void IncomeExpenseChart::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  // A compact width gets kCompactHeight (200) instead of kHeight (210).
  minimum = natural = income_expense_scale::isCompact(width) ? kCompactHeight : kHeight;
}

void IncomeExpenseChart::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // With no width to go by, the chart asks for the full height.
  minimum = natural = kHeight;
}

bool IncomeExpenseChart::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  painter_.paint(cr, get_allocated_width(), get_allocated_height());
  return true;
}

bool IncomeExpenseChart::on_motion_notify_event(GdkEventMotion* event) {
  touchAt(event->x, event->y);
  return true;
}

bool IncomeExpenseChart::on_button_press_event(GdkEventButton* event) {
  touchAt(event->x, event->y);
  return true;
}

bool IncomeExpenseChart::on_button_release_event(GdkEventButton*) {
  // A release clears the touch wherever the pointer is; -1 is the painter's value for no bar.
  touch(-1);
  return true;
}

bool IncomeExpenseChart::on_enter_notify_event(GdkEventCrossing* event) {
  touchAt(event->x, event->y);
  return true;
}

bool IncomeExpenseChart::on_leave_notify_event(GdkEventCrossing*) {
  touch(-1);
  return true;
}

void IncomeExpenseChart::touchAt(double x, double y) {
  touch(painter_.barAt(x, y, get_allocated_width(), get_allocated_height()));
}

void IncomeExpenseChart::touch(int bar) {
  // Redraws are skipped while the pointer stays on the same bar, or stays off all bars.
  if (bar == painter_.touched()) return;
  painter_.setTouched(bar);
  queue_draw();
}

}  // namespace vandrelle
