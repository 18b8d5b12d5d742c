/*
 * Builds a vertical box that takes its glass-card look from the style sheet class, adds its own
 * corner radius and padding as per-widget CSS, and paints a shadow of the same radius beneath it.
 */
#include "app/widgets/glass_card.h"

#include <cmath>
#include <string>

#include "app/widgets/card_shadow.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

GlassCard::GlassCard(double cornerRadius, int padding, int spacing)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing), cornerRadius_(cornerRadius) {
  get_style_context()->add_class("glass-card");
  // std::lround rounds the radius to whole pixels for CSS, so 12.5 becomes "border-radius: 13px".
  addWidgetCss(*this, "border-radius: " + std::to_string(std::lround(cornerRadius)) +
                          "px; padding: " + std::to_string(padding) + "px;");
  paintShadowUnder(*this, [cornerRadius] { return glassCardShadow(cornerRadius); });
}

GlassCard::GlassCard(Gtk::Widget& child, double cornerRadius, int padding) : GlassCard(cornerRadius, padding) {
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace vandrelle
