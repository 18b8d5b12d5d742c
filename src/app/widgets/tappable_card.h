#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/sizegroup.h>

#include <functional>
#include <vector>

#include "app/widgets/interactive_glow.h"

namespace vandrelle {

// A glass card tapped as a whole that also carries buttons of its own in its
// top right corner, such as a delete button. The card is an InteractiveGlow
// (hover tint, keyboard focus, a click action for screen readers); the
// buttons stand above it in an overlay, so each takes its own clicks (in GTK
// 3 a button inside a button gives the pointer to the outer one). The card's
// `header` row keeps room for them at its end, and they are centred on it.
//
// Threads: main loop only.
class TappableCard : public Gtk::Overlay {
 public:
  // `card` is managed and becomes the tapped face, its corners of
  // `cornerRadius` and its content inside `padding`; `header` is a row
  // inside it; `actions` are managed buttons, in order from left to right.
  TappableCard(Gtk::Widget& card, double cornerRadius, int padding, Gtk::Box& header,
               const std::vector<Gtk::Widget*>& actions, std::function<void()> onTap);

  InteractiveGlow& face() { return face_; }

 private:
  // Widgets
  InteractiveGlow face_;
  Gtk::Box corner_;  // places the actions inside the card's padding
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box room_;  // in the header: as wide as the actions
  Glib::RefPtr<Gtk::SizeGroup> widths_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
  Glib::RefPtr<Gtk::SizeGroup> heights_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_VERTICAL);
};

}  // namespace vandrelle
