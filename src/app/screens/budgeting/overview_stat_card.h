#pragma once

#include <gtkmm/label.h>

#include <cstdint>
#include <string>

#include "app/widgets/glass_card.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {

// One average card of the overview tab: a glass card (corner radius 16)
// holding the icon (20 px) in the card's colour, the label (11 px, weight
// 500, secondary text) and the value (18 px, weight 800, in the card's
// colour). The colour is a palette role, shown as the style class
// "tone-<role>" on the icon and the value.
//
// Named "stat_card" with children "stat_label" and "stat_value"; the card's
// accessible name is its label and value.
// Threads: main loop only.
class OverviewStatCard : public GlassCard {
 public:
  enum class Tone { success, danger, primary };

  OverviewStatCard(const std::string& label, std::uint32_t icon);

  void show(const std::string& value, Tone tone);
  Tone tone() const { return tone_; }

  static const char* toneClass(Tone tone);

 private:
  std::string labelText_;
  Tone tone_ = Tone::primary;

  // Widgets
  MaterialIcon icon_;
  Gtk::Label label_;
  Gtk::Label value_;
};

}  // namespace vandrelle
