#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "app/widgets/glass_card.h"

namespace vandrelle {

// One entry of a catalogue page on a glass card: the marker (a managed
// widget, such as an icon badge), the name in semi-bold with the tags below
// it when there are any, and a delete button (an outlined bin in `danger`,
// tooltip "Delete", accessible name "Delete " and the entry's name).
//
// Children named "card_name", "card_tags", "card_delete"; the card's
// accessible name is the entry's name.
//
// Threads: main loop only.
class CatalogueCard : public GlassCard {
 public:
  static constexpr double kCornerRadius = 16;

  CatalogueCard(Gtk::Widget& marker, const std::string& name, const std::string& tags,
                std::function<void()> onDelete);

 private:
  std::function<void()> onDelete_;

  // Widgets
  Gtk::Box text_;
  Gtk::Label name_;
  Gtk::Label tags_;
  Gtk::Button delete_;
};

}  // namespace vandrelle
