/*
 * Builds a preview card through a chain of delegating constructors. The public one creates the
 * body box, the middle one wraps that box in a headed glass card inside an InteractiveGlow, and
 * the last one hands the glow to Entrance and keeps both references. The accessible name starts as
 * the heading, and nameRows later extends it with row texts.
 */
#include "app/screens/home/preview_card.h"

#include "app/screens/home/home_look.h"
#include "app/widgets/glass_card.h"

namespace vandrelle {
namespace {

GlassCard& headedCard(const std::string& heading, Gtk::Box& body) {
  auto* card = Gtk::manage(new GlassCard(PreviewCard::kCornerRadius, 18, 14));
  card->pack_start(homeLabel(heading, "home-card-heading"), Gtk::PACK_SHRINK);
  card->pack_start(body, Gtk::PACK_SHRINK);
  return *card;
}

}  // namespace

PreviewCard::PreviewCard(const std::string& heading, EntranceMotion motion, std::function<void()> onTap)
    : PreviewCard(motion, *Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12)), heading, std::move(onTap)) {}

PreviewCard::PreviewCard(EntranceMotion motion, Gtk::Box& body, const std::string& heading,
                         std::function<void()> onTap)
    : PreviewCard(motion, body, *Gtk::manage(new InteractiveGlow(headedCard(heading, body), std::move(onTap),
                                                                 kCornerRadius))) {
  // Assigned here because a delegating constructor cannot also initialise members, and nameRows
  // needs the heading later.
  heading_ = heading;
  glow_.get_accessible()->set_name(heading);
}

PreviewCard::PreviewCard(EntranceMotion motion, Gtk::Box& body, InteractiveGlow& glow)
    : Entrance(glow, motion), body_(body), glow_(glow) {}

void PreviewCard::nameRows(const std::vector<std::string>& rowTexts) {
  std::string name = heading_;
  // For heading "Savings Goals" and rows {"Car", "25%"}, the name becomes "Savings Goals, Car,
  // 25%".
  for (const auto& text : rowTexts) name += ", " + text;
  glow_.get_accessible()->set_name(name);
}

}  // namespace vandrelle
