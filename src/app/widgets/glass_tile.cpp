/*
 * Builds a tappable settings row. An empty glass-card row is made first so that it can be handed
 * to the InteractiveGlow base. The constructor then fills it with the icon badge, a text column
 * holding the title, and the trailing widget. The subtitle label is made only when a subtitle is
 * first set, either by the constructor or by a later setSubtitle call. It goes under the title in
 * the same column.
 */
#include "app/widgets/glass_tile.h"

#include "platform/ui/widget_css.h"
#include "app/widgets/card_shadow.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

// This is a left-aligned label with a widget name for lookups and a class for the style sheet. It
// is managed, so the box it is packed into owns it.
Gtk::Label& tileLabel(const std::string& text, const char* name, const char* styleClass) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(0);
  return *label;
}

// A trailing widget from the caller is used as given; otherwise each tile gets its own new
// chevron.
Gtk::Widget& trailingWidget(const TileContent& content) {
  if (content.trailing) return *content.trailing;
  auto* chevron = Gtk::manage(new MaterialIcon(MaterialIcon::kChevronRight, 22));
  chevron->set_name("tile_chevron");
  chevron->get_style_context()->add_class("chevron");
  return *chevron;
}

// This is the same decoration as GlassCard, but horizontal with fixed padding. The radius is cast
// to int here, so 12.9 gives 12px.
Gtk::Box& emptyCard(double cornerRadius) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  row->get_style_context()->add_class("glass-card");
  addWidgetCss(*row, "border-radius: " + std::to_string(static_cast<int>(cornerRadius)) + "px; padding: 14px 16px;");
  paintShadowUnder(*row, [cornerRadius] { return glassCardShadow(cornerRadius); });
  return *row;
}

}  // namespace

GlassTile::GlassTile(const TileContent& content, double cornerRadius)
    : InteractiveGlow(emptyCard(cornerRadius), content.onTap, cornerRadius) {
  // The base holds the card row as its only child, so it is cast back to Gtk::Box to pack into it.
  auto& row = static_cast<Gtk::Box&>(*get_child());
  // When both are set, the palette colour wins over the fixed colour.
  auto* badge = content.paletteColor ? new IconBadge(content.icon, *content.paletteColor)
                                     : new IconBadge(content.icon, content.color);
  badge->set_name("tile_icon");
  row.pack_start(*Gtk::manage(badge), Gtk::PACK_SHRINK);

  textColumn_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  textColumn_->set_valign(Gtk::ALIGN_CENTER);
  title_ = &tileLabel(content.title, "tile_title", "tile-title");
  title_->set_ellipsize(Pango::ELLIPSIZE_END);
  textColumn_->pack_start(*title_, Gtk::PACK_SHRINK);
  row.pack_start(*textColumn_, Gtk::PACK_EXPAND_WIDGET);

  auto& trailing = trailingWidget(content);
  trailing.set_valign(Gtk::ALIGN_CENTER);
  row.pack_end(trailing, Gtk::PACK_SHRINK);

  get_accessible()->set_name(content.title);
  if (content.subtitle) setSubtitle(*content.subtitle);
}

void GlassTile::setSubtitle(const std::string& subtitle) {
  // The first call creates the label under the title. It is shown explicitly, since a widget
  // packed after the tile was shown stays hidden.
  if (!subtitle_) {
    subtitle_ = &tileLabel(subtitle, "tile_subtitle", "tile-subtitle");
    subtitle_->set_line_wrap(true);
    textColumn_->pack_start(*subtitle_, Gtk::PACK_SHRINK);
    subtitle_->show();
  }
  subtitle_->set_text(subtitle);
  get_accessible()->set_description(subtitle);
}

}  // namespace vandrelle
