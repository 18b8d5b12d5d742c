/*
 * Draws a windowless rounded bar: a pill-shaped track, then the fill as a rectangle clipped to
 * that track. The progress is clamped and shown in the accessible name.
 */
#include "app/widgets/progress_bar.h"

#include "app/widgets/theme_host.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/progress_share.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {

ProgressBar::ProgressBar(int height) {
  set_has_window(false);
  set_size_request(-1, height);
  set_name("progress_bar");
  get_accessible()->set_role(Atk::ROLE_PROGRESS_BAR);
  // Starts empty in the theme's success colour, read now; a later theme change redraws the track
  // but keeps this fill until setProgress sets another.
  setProgress(0, ThemeHost::instance().colors().success);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &ProgressBar::queue_draw));
}

void ProgressBar::setProgress(double progress, Color fill) {
  progress_ = clampedProgress(progress);
  fill_ = fill;
  get_accessible()->set_name(progressPercentText(progress_));
  queue_draw();
}

bool ProgressBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  roundedRectangle(cr, 0, 0, width, height, height / 2);
  setSource(cr, ThemeHost::instance().colors().surfaceRaised);
  cr->fill_preserve();
  if (progress_ > 0) {
    // fill_preserve kept the rounded path, so clipping to it rounds the fill's ends. At progress
    // 0.5 on a 200-wide bar, the fill covers x from 0 to 100.
    cr->clip();
    cr->rectangle(0, 0, width * progress_, height);
    setSource(cr, fill_);
    cr->fill();
  }
  return true;
}

}  // namespace vandrelle
