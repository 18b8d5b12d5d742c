/*
 * Builds the fixed-height glass card each chart sits on, wrapped in an entrance animation.
 */
#include "app/widgets/charts/chart_card.h"

namespace vandrelle {

ChartCard::ChartCard(const std::string& accessibleName, int height, EntranceMotion motion, double cornerRadius)
    : Entrance(*Gtk::manage(new GlassCard(cornerRadius)), motion), card_(*static_cast<GlassCard*>(get_child())) {
  get_accessible()->set_name(accessibleName);
  setHeight(height);
}

void ChartCard::setHeight(int height) {
  // An unchanged height returns early without a new size request.
  if (height == height_) return;
  height_ = height;
  card_.set_size_request(-1, height);
}

}  // namespace vandrelle
