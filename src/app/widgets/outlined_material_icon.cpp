#include "app/widgets/outlined_material_icon.h"

#include <gdkmm/general.h>
#include <pangomm/layout.h>
#include <pango/pangocairo.h>

#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

// The outlined icons' line: 2 units of their 24-unit grid. A stroke centred
// on the filled glyph's edge shows as wide as that.
double outlineWidth(int size) { return size * 2.0 / 24.0; }

}  // namespace

OutlinedMaterialIcon::OutlinedMaterialIcon(std::uint32_t codePoint, int size)
    : glyph_(MaterialIcon::glyph(codePoint)), size_(size) {
  get_style_context()->add_class("material-icon");
  addWidgetCss(*this, "font-size: " + std::to_string(size) + "px;");
  set_size_request(size, size);
}

bool OutlinedMaterialIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto layout = create_pango_layout(glyph_);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  const auto context = get_style_context();
  Gdk::Cairo::set_source_rgba(cr, context->get_color(get_state_flags()));
  cr->move_to((get_allocated_width() - width) / 2.0, (get_allocated_height() - height) / 2.0);
  pango_cairo_layout_path(cr->cobj(), layout->gobj());
  cr->set_line_width(outlineWidth(size_));
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->stroke();
  return true;
}

}  // namespace vandrelle
