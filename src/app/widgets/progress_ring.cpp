/*
 * Draws a windowless ring: a full track circle, a progress arc from the top and a centred text
 * layout. setProgress clamps the value and makes the text both the drawn centre and the accessible
 * name. Each draw reads the theme's colours, except the arc colour, which is fixed at
 * construction.
 */
#include "app/widgets/progress_ring.h"

#include <cmath>
#include <numbers>

#include "app/widgets/theme_host.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/progress_share.h"

namespace vandrelle {

ProgressRing::ProgressRing(const ProgressRingLook& look, Color colour, double progress, const std::string& centreText)
    : look_(look), colour_(colour), centre_(create_pango_layout("")) {
  set_has_window(false);
  set_size_request(look_.diameter, look_.diameter);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_name("progress_ring");
  centre_->set_font_description(interFont(look_.textPixels, look_.textWeight));
  centre_->set_single_paragraph_mode(true);
  get_accessible()->set_role(Atk::ROLE_PROGRESS_BAR);
  setProgress(progress, centreText);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &ProgressRing::queue_draw));
}

void ProgressRing::setProgress(double progress, const std::string& centreText) {
  progress_ = clampedProgress(progress);
  centre_->set_text(centreText);
  get_accessible()->set_name(centreText);
  queue_draw();
}

bool ProgressRing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& colors = ThemeHost::instance().colors();
  const double centreX = get_allocated_width() / 2.0;
  const double centreY = get_allocated_height() / 2.0;
  // The stroke lies inside the diameter.
  const double radius = (look_.diameter - look_.stroke) / 2;
  const double top = -std::numbers::pi / 2;
  cr->set_line_width(look_.stroke);
  cr->arc(centreX, centreY, radius, 0, 2 * std::numbers::pi);
  setSource(cr, colors.surfaceRaised);
  cr->stroke();
  if (progress_ > 0) {
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    // Cairo angles grow clockwise on screen from 3 o'clock, so starting at minus pi/2 starts the
    // arc at 12 o'clock. At progress 0.25 the arc ends at angle 0, which is 3 o'clock.
    cr->arc(centreX, centreY, radius, top, top + 2 * std::numbers::pi * progress_);
    setSource(cr, colour_);
    cr->stroke();
  }
  setSource(cr, colors.textPrimary);
  // The layout's top-left corner is set at the centre minus half its pixel size, which centres the
  // text on the allocation.
  cr->move_to(centreX - pixelWidth(centre_) / 2.0, centreY - pixelHeight(centre_) / 2.0);
  centre_->show_in_cairo_context(cr);
  return true;
}

}  // namespace vandrelle
