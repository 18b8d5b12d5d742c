/*
 * Wraps a child in a relief-less button that runs the tap action on click and paints a faint
 * primary tint over the child while it is hovered or pressed. Without an action it neither takes
 * focus nor draws the tint.
 */
#include "app/widgets/interactive_glow.h"

#include "app/widgets/theme_host.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {

InteractiveGlow::InteractiveGlow(Gtk::Widget& child, std::function<void()> onTap, double cornerRadius)
    : onTap_(std::move(onTap)), cornerRadius_(cornerRadius) {
  get_style_context()->add_class("interactive-glow");
  set_relief(Gtk::RELIEF_NONE);
  set_can_focus(reacts());
  // Marking the child managed hands it to this button, which frees it with itself.
  add(*Gtk::manage(&child));
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
}

bool InteractiveGlow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The button and its child draw first, so the tint lies on top of them.
  Gtk::Button::on_draw(cr);
  const auto state = get_state_flags();
  if (!reacts() || !(state & (Gtk::STATE_FLAG_PRELIGHT | Gtk::STATE_FLAG_ACTIVE))) return false;
  const Color tint = ThemeHost::instance().colors().primary.withOpacity(0.05);
  roundedRectangle(cr, 0, 0, get_allocated_width(), get_allocated_height(), cornerRadius_);
  cr->set_source_rgba(tint.r(), tint.g(), tint.b(), tint.a());
  cr->fill();
  return false;
}

}  // namespace vandrelle
