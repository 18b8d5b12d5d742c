/*
 * Lays out one labelled switch row: a text column that takes the spare width, and a switch at the
 * end centred against it. Each child name derives from `name`, and the switch's accessible text
 * mirrors the labels.
 */
#include "app/screens/catalogues/catalogue_switch_row.h"

namespace vandrelle {

CatalogueSwitchRow::CatalogueSwitchRow(const std::string& name, const std::string& title,
                                       const std::string& subtitle, bool on)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), text_(Gtk::ORIENTATION_VERTICAL, 2), title_(title),
      subtitle_(subtitle) {
  set_name(name);
  title_.set_name(name + "_title");
  title_.get_style_context()->add_class("tile-title");
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  text_.pack_start(title_, Gtk::PACK_SHRINK);
  // An empty subtitle leaves its label unnamed and unpacked, so the row shows only the title and
  // the switch gets no description.
  if (!subtitle.empty()) {
    subtitle_.set_name(name + "_subtitle");
    subtitle_.get_style_context()->add_class("tile-subtitle");
    subtitle_.set_xalign(0);
    subtitle_.set_line_wrap(true);
    text_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  }
  text_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);

  switch_.set_name(name + "_switch");
  switch_.set_active(on);
  switch_.set_valign(Gtk::ALIGN_CENTER);
  switch_.get_accessible()->set_name(title);
  if (!subtitle.empty()) switch_.get_accessible()->set_description(subtitle);
  pack_start(switch_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
