/*
 * A windowless widget that draws its text as a Pango path filled with a primary-to-tertiary
 * gradient. The layout is made once in the constructor; its pixel size is the widget's size
 * whatever width or height it is offered. on_draw reads the theme colours anew on each paint, and
 * the theme's change signal queues that paint.
 */
#include "app/screens/home/gradient_title.h"

#include <cairomm/pattern.h>

#include "app/widgets/theme_host.h"
#include "app/widgets/cairo_paint.h"

namespace vandrelle {

GradientTitle::GradientTitle(const std::string& text) : layout_(create_pango_layout(text)) {
  set_has_window(false);
  set_name("home_title");
  set_halign(Gtk::ALIGN_START);
  layout_->set_font_description(interFont(28, Pango::WEIGHT_ULTRABOLD));
  layout_->set_single_paragraph_mode(true);
  get_accessible()->set_name(text);
  get_accessible()->set_role(Atk::ROLE_LABEL);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &GradientTitle::queue_draw));
}

// Constant size: all four measure functions report the layout's own pixel extent and ignore the
// offered width or height.
Gtk::SizeRequestMode GradientTitle::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

void GradientTitle::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = pixelWidth(layout_);
}

void GradientTitle::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = pixelHeight(layout_);
}

void GradientTitle::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void GradientTitle::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

bool GradientTitle::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& colors = ThemeHost::instance().colors();
  // The gradient spans exactly the text's width, so the primary stop sits at the first letter and
  // the tertiary stop at the last.
  auto gradient = Cairo::LinearGradient::create(0, 0, pixelWidth(layout_), 0);
  gradient->add_color_stop_rgba(0, colors.primary.r(), colors.primary.g(), colors.primary.b(), colors.primary.a());
  gradient->add_color_stop_rgba(1, colors.tertiary.r(), colors.tertiary.g(), colors.tertiary.b(),
                                colors.tertiary.a());
  cr->move_to(0, 0);
  // Adds the glyph outlines as a path at the origin; fill then paints them with the gradient and
  // clears the path.
  layout_->add_to_cairo_context(cr);
  cr->set_source(gradient);
  cr->fill();
  // Returning true stops other draw handlers on this widget from running after it.
  return true;
}

}  // namespace vandrelle
