/*
 * Places action buttons over a tappable face and keeps matching room for them in the card's header
 * through two size groups.
 */
#include "app/widgets/tappable_card.h"

namespace vandrelle {

TappableCard::TappableCard(Gtk::Widget& card, double cornerRadius, int padding, Gtk::Box& header,
                           const std::vector<Gtk::Widget*>& actions, std::function<void()> onTap)
    : face_(card, std::move(onTap), cornerRadius) {
  add(face_);
  for (Gtk::Widget* action : actions) {
    action->set_valign(Gtk::ALIGN_CENTER);
    actions_.pack_start(*Gtk::manage(action), Gtk::PACK_SHRINK);
  }
  // Margins outside the size groups, which would count them.
  corner_.set_halign(Gtk::ALIGN_END);
  corner_.set_valign(Gtk::ALIGN_START);
  corner_.set_margin_top(padding);
  corner_.set_margin_end(padding);
  corner_.pack_start(actions_, Gtk::PACK_SHRINK);
  add_overlay(corner_);
  header.pack_end(room_, Gtk::PACK_SHRINK);
  // room_ takes the actions' width, and the header shares the actions' height, so the header's
  // contents stop short of the buttons and the buttons line up with the header row.
  widths_->add_widget(actions_);
  widths_->add_widget(room_);
  heights_->add_widget(actions_);
  heights_->add_widget(header);
}

}  // namespace vandrelle
