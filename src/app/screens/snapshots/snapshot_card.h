#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <cstddef>
#include <functional>

#include "app/screens/snapshots/snapshot_texts.h"

namespace vandrelle {

// One month of a holding's value history: the month (with the "AUTO" badge
// on an engine row), the quantity line and the total. A hand-entered row's
// card opens on a tap and carries a delete button; an engine row's card
// reacts to nothing. The card shows whichever row its list binds to it,
// and its actions name that row's index.
//
// Children named "snapshot_card", "snapshot_open" (hand-entered only),
// "snapshot_month", "snapshot_badge" (engine rows only), "snapshot_quantity",
// "snapshot_total", "snapshot_delete" (hand-entered only).
//
// Threads: main loop only.
class SnapshotCard : public Gtk::Box {
 public:
  static constexpr int kGap = 10;

  SnapshotCard(bool automatic, std::function<void(std::size_t)> onOpen, std::function<void(std::size_t)> onDelete);

  void showRow(std::size_t index, const snapshots::SnapshotCardTexts& texts);

 private:
  Gtk::Widget& face(bool automatic);

  std::size_t index_ = 0;
  std::function<void(std::size_t)> onOpen_;
  std::function<void(std::size_t)> onDelete_;
  Gtk::Widget* spoken_ = nullptr;  // the part named for screen readers; managed by this card
  Gtk::Widget* remove_ = nullptr;  // the delete button of a hand-entered row; managed by this card

  // Widgets
  Gtk::Label month_;
  Gtk::Label badge_;
  Gtk::Label quantity_;
  Gtk::Label total_;
};

}  // namespace vandrelle
