/*
 * Builds the card a budgeting tab shows for an empty list. A padded glass card holds a large muted
 * icon, a bold title and a muted hint, each centred and wrapped. The card sits inside an Entrance
 * that fades it in, and the Entrance, not the card, takes the caller's name.
 */
#include "app/screens/budgeting/planning_empty_card.h"

#include "app/screens/budgeting/planning_card_style.h"
#include "app/widgets/entrance.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr EntranceMotion kFadeIn{.duration = std::chrono::milliseconds(400)};

}  // namespace

Gtk::Widget& planningEmptyCard(std::uint32_t icon, const std::string& title, const std::string& hint,
                               const char* name) {
  auto* card = Gtk::manage(new GlassCard(GlassCard::kDefaultRadius, 32, 8));
  auto* glyph = Gtk::manage(new MaterialIcon(icon, 48));
  glyph->get_style_context()->add_class("planning-muted");
  auto& heading = planningCardLabel(title, "empty_title", 16, Pango::WEIGHT_BOLD, "planning-primary-text");
  auto& line = planningCardLabel(hint, "empty_hint", 13, Pango::WEIGHT_NORMAL, "planning-muted");
  // The icon goes through the same loop as a Gtk::Label (the static_cast compiles only because
  // MaterialIcon derives from it), so all three rows get the same centring, wrapping and shrink
  // packing.
  for (Gtk::Label* label : {static_cast<Gtk::Label*>(glyph), &heading, &line}) {
    label->set_xalign(0.5);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_line_wrap(true);
    card->pack_start(*label, Gtk::PACK_SHRINK);
  }
  // The Entrance is what the caller packs and finds by name; the card and its children live inside
  // it.
  auto* entrance = Gtk::manage(new Entrance(*card, kFadeIn));
  entrance->set_name(name);
  return *entrance;
}

}  // namespace vandrelle
