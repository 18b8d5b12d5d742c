#include "app/widgets/glass_tile.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "platform/ui/widget_css.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

Gtk::Widget& textColumn(const TileContent& content) {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::manage(new Gtk::Label(content.title));
  title->set_name("tile_title");
  title->get_style_context()->add_class("tile-title");
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  if (content.subtitle) {
    auto* subtitle = Gtk::manage(new Gtk::Label(*content.subtitle));
    subtitle->set_name("tile_subtitle");
    subtitle->get_style_context()->add_class("tile-subtitle");
    subtitle->set_xalign(0);
    subtitle->set_line_wrap(true);
    column->pack_start(*subtitle, Gtk::PACK_SHRINK);
  }
  return *column;
}

Gtk::Widget& trailingWidget(const TileContent& content) {
  if (content.trailing) return *content.trailing;
  auto* chevron = Gtk::manage(new MaterialIcon(MaterialIcon::kChevronRight, 22));
  chevron->set_name("tile_chevron");
  chevron->get_style_context()->add_class("chevron");
  return *chevron;
}

Gtk::Widget& card(const TileContent& content, double cornerRadius) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  row->get_style_context()->add_class("glass-card");
  addWidgetCss(*row, "border-radius: " + std::to_string(static_cast<int>(cornerRadius)) + "px; padding: 14px 16px;");
  row->pack_start(*Gtk::manage(new IconBadge(content.icon, content.color)), Gtk::PACK_SHRINK);
  row->pack_start(textColumn(content), Gtk::PACK_EXPAND_WIDGET);
  auto& trailing = trailingWidget(content);
  trailing.set_valign(Gtk::ALIGN_CENTER);
  row->pack_end(trailing, Gtk::PACK_SHRINK);
  return *row;
}

}  // namespace

GlassTile::GlassTile(const TileContent& content, double cornerRadius)
    : InteractiveGlow(card(content, cornerRadius), content.onTap, cornerRadius) {
  get_accessible()->set_name(content.title);
  if (content.subtitle) get_accessible()->set_description(*content.subtitle);
}

}  // namespace vandrelle
