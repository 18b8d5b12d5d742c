#pragma once

#include <string>

#include "app/widgets/entrance.h"
#include "app/widgets/glass_card.h"

namespace vandrelle {

// The card every chart sits on: a GlassCard of a fixed height that plays its
// entrance the first time it is shown. The accessible name speaks for the
// whole card.
//
// Threads: main loop only.
class ChartCard : public Entrance {
 public:
  ChartCard(const std::string& accessibleName, int height, EntranceMotion motion,
            double cornerRadius = GlassCard::kDefaultRadius);

  // The glass card; the chart packs its parts into it.
  GlassCard& card() { return card_; }
  void setHeight(int height);
  int height() const { return height_; }

 private:
  GlassCard& card_;
  int height_ = 0;
};

}  // namespace vandrelle
