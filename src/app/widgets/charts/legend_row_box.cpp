/*
 * Builds a legend row once, naming and colouring its parts, and refills it in place through fill.
 */
#include "app/widgets/charts/legend_row_box.h"

#include "app/widgets/charts/label_font.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

LegendRowBox::LegendRowBox() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), swatch_(Color{}) {
  set_name("legend_row");
  name_.set_name("legend_name");
  figures_.set_name("legend_figures");
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  addWidgetCss(name_, "color: @vd_textPrimary;");
  addWidgetCss(figures_, "color: @vd_textSecondary;");
  pack_start(swatch_, Gtk::PACK_SHRINK);
  pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(figures_, Gtk::PACK_SHRINK);
  show_all_children();
}

void LegendRowBox::fill(const AllocationLegendRow& row, bool compact) {
  swatch_.setColor(row.color);
  name_.set_text(row.label);
  figures_.set_text(row.figures);
  // Fonts are set on every fill because compact can change between fills: 10 and 9 pixels when
  // compact, else 11 and 10.
  setLabelFont(name_, compact ? 10 : 11, Pango::WEIGHT_MEDIUM);
  setLabelFont(figures_, compact ? 9 : 10);
  // Screen readers hear the label and figures together.
  get_accessible()->set_name(row.label + " " + row.figures);
}

}  // namespace vandrelle
