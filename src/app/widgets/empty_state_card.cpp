/*
 * Builds the placeholder card an empty list shows, from an EmptyStateLook: an icon, a title and a
 * wrapped, centred hint stacked in a GlassCard, each styled by its own widget CSS and named after
 * `look.name`.
 */
#include "app/widgets/empty_state_card.h"

#include <gtkmm/label.h>

#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

EmptyStateCard::EmptyStateCard(const EmptyStateLook& look) : GlassCard(GlassCard::kDefaultRadius, 32, 8) {
  set_name(look.name + "_card");
  auto* icon = Gtk::manage(new MaterialIcon(look.icon, look.iconSize));
  // std::to_string prints six decimals, so 0.6 becomes "0.600000" inside alpha(), which CSS reads
  // as the same opacity.
  addWidgetCss(*icon, "color: alpha(@vd_textSecondary, " + std::to_string(look.iconOpacity) + ");");
  auto* title = Gtk::manage(new Gtk::Label(look.title));
  title->set_name(look.name + "_title");
  addWidgetCss(*title, "font-weight: " + std::to_string(look.titleWeight) +
                           "; font-size: 16px; color: @vd_textPrimary;");
  auto* hint = Gtk::manage(new Gtk::Label(look.hint));
  hint->set_name(look.name + "_hint");
  hint->set_line_wrap(true);
  hint->set_justify(Gtk::JUSTIFY_CENTER);
  // Without `hintSize` no font-size rule is written at all, so the hint keeps whatever size the
  // stylesheet gives labels.
  addWidgetCss(*hint, (look.hintSize ? "font-size: " + std::to_string(*look.hintSize) + "px; " : std::string()) +
                          "color: @vd_textSecondary;");
  pack_start(*icon, Gtk::PACK_SHRINK);
  pack_start(*title, Gtk::PACK_SHRINK);
  pack_start(*hint, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
