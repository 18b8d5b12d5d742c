#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/entrance.h"
#include "app/widgets/interactive_glow.h"

namespace vandrelle {

// The card of a dashboard preview (budgets, goals): a glass card with
// corner radius 18 under a heading, tappable as a whole (InteractiveGlow,
// named by its heading), playing its entrance once. The preview fills
// `body`.
//
// Threads: main loop only.
class PreviewCard : public Entrance {
 public:
  static constexpr double kCornerRadius = 18;

  PreviewCard(const std::string& heading, EntranceMotion motion, std::function<void()> onTap);

  Gtk::Box& body() { return body_; }
  InteractiveGlow& glow() { return glow_; }

  // The card's accessible name: its heading, then every text its rows show,
  // so a screen reader reads what the eye reads.
  void nameRows(const std::vector<std::string>& rowTexts);

 private:
  PreviewCard(EntranceMotion motion, Gtk::Box& body, const std::string& heading, std::function<void()> onTap);
  PreviewCard(EntranceMotion motion, Gtk::Box& body, InteractiveGlow& glow);

  Gtk::Box& body_;
  InteractiveGlow& glow_;
  std::string heading_;
};

}  // namespace vandrelle
