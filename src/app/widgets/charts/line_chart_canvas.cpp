/*
 * Connects a LineChartPainter to a GTK drawing area. The FrameAnimator in change_ feeds its
 * progress into the painter and queues a redraw on each frame. Pointer events turn an x into a
 * hovered index through the painter's hit test. on_draw paints the chart, then the tooltip at the
 * hovered point's current pixel. Only hover() writes hovered_, and it also queues the redraw and
 * emits the signal, so all three stay in step.
 */
#include "app/widgets/charts/line_chart_canvas.h"

namespace vandrelle {

LineChartCanvas::LineChartCanvas()
    : change_(*this, std::chrono::milliseconds(LineChartPainter::kChangeMilliseconds), [this](double progress) {
        painter_.setProgress(progress);
        queue_draw();
      }) {
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK);
}

void LineChartCanvas::setData(LineChartData data) {
  painter_.setData(std::move(data));
  // New data may hold fewer points, so a stale index is cleared and announced. For example, index
  // 7 with 5 new points becomes -1, and the host's TooltipText is never asked for a point that no
  // longer exists.
  if (hovered_ >= static_cast<int>(painter_.data().points.size())) hover(-1);
  if (get_mapped()) {
    change_.start();
  } else {
    change_.finish();  // nothing was shown to change from
  }
}

void LineChartCanvas::setLook(LineChartLook look) {
  painter_.setLook(std::move(look));
  queue_draw();
}

void LineChartCanvas::setTooltip(LineTooltipLook look, TooltipText text) {
  tooltipLook_ = look;
  tooltipText_ = std::move(text);
  queue_draw();
}

std::vector<std::string> LineChartCanvas::tooltipLines() const {
  if (hovered_ < 0 || !tooltipText_) return {};
  return tooltipText_(hovered_);
}

bool LineChartCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  painter_.paint(cr, width, height);
  // This is nullopt for -1 or an index past the shown points, so the tooltip only appears over a
  // real point. It uses the shown data, so the tooltip rides along while points move.
  const auto anchor = painter_.pointPixel(hovered_, width, height);
  if (!anchor) return true;
  paintLineTooltip(cr, *anchor, painter_.plotArea(width, height), width, tooltipLines(), tooltipLook_,
                   painter_.underLineDots(hovered_, width, height));
  return true;
}

bool LineChartCanvas::on_motion_notify_event(GdkEventMotion* event) {
  hoverAt(event->x);
  return true;
}

bool LineChartCanvas::on_button_press_event(GdkEventButton* event) {
  hoverAt(event->x);
  return true;
}

bool LineChartCanvas::on_enter_notify_event(GdkEventCrossing* event) {
  hoverAt(event->x);
  return true;
}

bool LineChartCanvas::on_leave_notify_event(GdkEventCrossing*) {
  hover(-1);
  return true;
}

void LineChartCanvas::hoverAt(double x) {
  // The hit test looks at the new data's positions, so during a change the pointer picks among the
  // arriving points.
  hover(painter_.pointNearest(x, get_allocated_width(), get_allocated_height()));
}

void LineChartCanvas::hover(int index) {
  // Repeated motion over the same point costs nothing and fires no signal.
  if (index == hovered_) return;
  hovered_ = index;
  queue_draw();
  hoveredChanged_.emit(index);
}

}  // namespace vandrelle
