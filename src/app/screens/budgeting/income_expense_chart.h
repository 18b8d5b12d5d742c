#pragma once

#include <gtkmm/drawingarea.h>
#include <sigc++/connection.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/budgeting/income_expense_painter.h"
#include "app/widgets/frame_animator.h"

namespace vandrelle {

// The "Income vs Expenses" bar chart of the overview tab, drawn by an
// IncomeExpensePainter in the theme's colours (following theme changes). It
// is 210 high, 200 when narrower than 360 (height for width, so that choice
// never feeds back into the width). New months animate over 150 ms.
//
// The pointer touches a bar as on the donuts: a motion, a press or the
// pointer entering over a bar shows its tooltip; a release, leaving, or no
// bar under it hides it. (GTK 3 has no accessible-navigation switch to turn
// touch off.) Assistive tools read it as one chart named "Income versus
// expenses chart", with no parts of its own.
//
// Named "income_expense_chart". Threads: main loop only.
class IncomeExpenseChart : public Gtk::DrawingArea {
 public:
  static constexpr int kHeight = 210;
  static constexpr int kCompactHeight = 200;
  static constexpr char kAccessibleName[] = "Income versus expenses chart";

  IncomeExpenseChart();
  ~IncomeExpenseChart() override;

  void setMonths(std::vector<IncomeExpenseMonth> months, std::string symbol);
  const IncomeExpensePainter& painter() const { return painter_; }
  // The tooltip shown now, if any.
  std::optional<std::string> shownTooltip() const { return painter_.tooltipText(painter_.touched()); }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void followTheme();
  void touchAt(double x, double y);
  void touch(int bar);

  IncomeExpensePainter painter_;
  FrameAnimator change_;
  sigc::connection themeChanged_;
};

}  // namespace vandrelle
