/*
 * Draws a drop shadow under a card widget from the card's own draw handler, and widens the
 * widget's clip so the shadow's blur outside the allocation is not cut off. paintShadowUnder
 * connects both handlers to one shared shadow source, which is called again at each draw and each
 * allocation.
 */
#include "app/widgets/card_shadow.h"

#include <memory>

#include "app/config/app_theme.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

// Only outside the card, as CSS draws an outer shadow: a see-through card
// shows no shadow through its fill.
void paintAround(const Cairo::RefPtr<Cairo::Context>& cr, const DropShadow& shadow, int width, int height) {
  const int reach = shadow.reach();
  cr->save();
  // With even-odd filling, the large rectangle minus the card's rounded shape leaves a ring, so
  // the clip leaves out the card's face.
  cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
  cr->rectangle(-reach, shadow.offsetY - reach, width + 2 * reach, height + 2 * reach);
  roundedRectangle(cr, 0, 0, width, height, shadow.cornerRadius);
  cr->clip();
  shadow.paint(cr, width, height);
  cr->restore();
}

}  // namespace

void paintShadowUnder(Gtk::Widget& card, std::function<DropShadow()> shadow) {
  // The function is held in a shared pointer, so both handlers share one copy that lives as long
  // as either connection.
  auto kept = std::make_shared<std::function<DropShadow()>>(std::move(shadow));
  card.signal_draw().connect(
      [&card, kept](const Cairo::RefPtr<Cairo::Context>& cr) {
        paintAround(cr, (*kept)(), card.get_allocated_width(), card.get_allocated_height());
        return false;  // the card itself is drawn over it
      },
      false);
  // Connected to run after the default handler, which sets the widget's clip, so this widening is
  // not overwritten.
  card.signal_size_allocate().connect(
      [&card, kept](Gtk::Allocation& allocation) { widenClipForShadow(card, allocation, (*kept)()); }, true);
}

void widenClipForShadow(Gtk::Widget& widget, const Gtk::Allocation& face, const DropShadow& shadow) {
  const int reach = shadow.reach();
  Gtk::Allocation clip = widget.get_clip();
  // The added rectangle extends `reach` beyond the face on every side and is shifted down by the
  // shadow's vertical offset; joining it keeps any clip that was already larger.
  clip.join(Gtk::Allocation(face.get_x() - reach, face.get_y() - reach + static_cast<int>(shadow.offsetY),
                            face.get_width() + 2 * reach, face.get_height() + 2 * reach));
  widget.set_clip(clip);
}

DropShadow glassCardShadow(double cornerRadius) {
  const BoxShadow shadow = AppTheme::glassCard(AppTheme::lightTheme()).shadow;
  // The theme colour's alpha moves into `alpha` and the colour itself is made opaque, so only
  // `alpha` carries the shadow's strength.
  return DropShadow{.offsetY = shadow.offsetY,
                    .blurRadius = static_cast<int>(shadow.blurRadius),
                    .alpha = shadow.color.a(),
                    .cornerRadius = cornerRadius,
                    .color = shadow.color.withAlpha(255)};
}

}  // namespace vandrelle
