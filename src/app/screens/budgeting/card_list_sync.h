#pragma once

#include <gtkmm/container.h>

#include <cstddef>
#include <vector>

namespace vandrelle {

// Keeps the cards of a list in step with its records, position by position,
// so that a new list of the same records updates the cards in place (their
// entrances do not play again): from the first position whose card does not
// show the same record (`sameRecord(card, record)`), the cards are removed
// and `make(record, position)` adds new ones to `parent` (wrapped as it
// likes); every card, kept or new, is then shown with `update(card, record)`.
//
// Threads: main loop only.
template <class Card, class Record, class Same, class Make, class Update>
void syncCards(std::vector<Card*>& cards, Gtk::Container& parent, const std::vector<Record>& records,
               Same sameRecord, Make make, Update update) {
  std::size_t kept = 0;
  while (kept < cards.size() && kept < records.size() && sameRecord(*cards[kept], records[kept])) ++kept;
  for (std::size_t i = kept; i < cards.size(); ++i) {
    Gtk::Widget* outer = cards[i];
    while (outer->get_parent() != &parent) outer = outer->get_parent();
    parent.remove(*outer);
    delete outer;  // gtkmm keeps a removed managed widget alive
  }
  cards.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) update(*cards[i], records[i]);
  for (std::size_t i = kept; i < records.size(); ++i) {
    Card& card = make(records[i], i);
    update(card, records[i]);
    cards.push_back(&card);
  }
}

}  // namespace vandrelle
