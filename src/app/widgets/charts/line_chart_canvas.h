#pragma once

#include <gtkmm/drawingarea.h>
#include <sigc++/signal.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/charts/line_chart_painter.h"
#include "app/widgets/charts/line_chart_tooltip.h"
#include "app/widgets/frame_animator.h"

namespace vandrelle {

// A line chart drawn by a LineChartPainter, with a hover tooltip: the point
// nearest the pointer's x (on motion, a press or the pointer entering) is
// the hovered one and shows the tooltip its host writes for it, with a dot
// on each under line at the same index; the pointer leaving hides it. (A
// release keeps it: the pointer is still over the point.) The hovered index
// is announced only when it changes.
//
// New data moves in over LineChartPainter::kChangeMilliseconds on the frame
// clock (at once while not mapped or with the desktop's animations off).
//
// Threads: main loop only.
class LineChartCanvas : public Gtk::DrawingArea {
 public:
  using TooltipText = std::function<std::vector<std::string>(int index)>;

  LineChartCanvas();

  void setData(LineChartData data);
  void setLook(LineChartLook look);
  void setTooltip(LineTooltipLook look, TooltipText text);

  const LineChartPainter& painter() const { return painter_; }
  bool changing() const { return change_.running(); }

  int hoveredIndex() const { return hovered_; }
  // The tooltip's lines now; empty while nothing is hovered.
  std::vector<std::string> tooltipLines() const;
  sigc::signal<void(int)>& signalHoveredChanged() { return hoveredChanged_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void hoverAt(double x);
  void hover(int index);

  LineChartPainter painter_;
  FrameAnimator change_;
  LineTooltipLook tooltipLook_;
  TooltipText tooltipText_;
  int hovered_ = -1;
  sigc::signal<void(int)> hoveredChanged_;
};

}  // namespace vandrelle
