/*
 * Adds a centred, wrapping label of secondary text to a GlassCard and returns it, with the card
 * managing the label.
 */
#include "app/screens/net_worth/card_message.h"

#include "platform/ui/widget_css.h"

namespace vandrelle {

Gtk::Label& addCardMessage(GlassCard& card, const std::string& text) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  addWidgetCss(*label, "font-size: 14px; color: @vd_textSecondary;");
  card.pack_start(*label, Gtk::PACK_SHRINK);
  return *label;
}

}  // namespace vandrelle
