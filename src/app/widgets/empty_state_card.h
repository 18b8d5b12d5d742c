#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/widgets/glass_card.h"

namespace vandrelle {

// What an empty list says in its place.
struct EmptyStateLook {
  std::string name;  // the card "<name>_card", its texts "<name>_title" and "<name>_hint"
  std::uint32_t icon = 0;
  int iconSize = 48;
  double iconOpacity = 0.6;  // of the secondary text colour
  std::string title;
  int titleWeight = 600;
  std::string hint;
  std::optional<int> hintSize;  // the style's size when absent
};

// The glass card an empty list shows across its width: the icon in the
// secondary text colour, the title (16 px, primary text colour) and the hint
// (secondary text colour, wrapped and centred).
//
// Threads: main loop only.
class EmptyStateCard : public GlassCard {
 public:
  explicit EmptyStateCard(const EmptyStateLook& look);
};

}  // namespace vandrelle
