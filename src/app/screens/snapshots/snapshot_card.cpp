/*
 * Builds one row of a snapshot list as a card whose labels showRow refills each time the list
 * binds the card to a row. An engine row gets a bare face with the badge. A hand-entered row gets
 * the face wrapped in a tappable glow, plus a delete button. Both callbacks read index_ only when
 * they fire, so they follow the latest binding.
 */
#include "app/screens/snapshots/snapshot_card.h"

#include <gtkmm/button.h>

#include "app/widgets/interactive_glow.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr double kSnapshotCardRadius = 14;

// Sets xalign to 0, so a label that must align otherwise is changed after this call, as total_ is.
void style(Gtk::Label& label, const char* name, const char* styleClass) {
  label.set_name(name);
  label.get_style_context()->add_class(styleClass);
  label.set_xalign(0);
}

}  // namespace

SnapshotCard::SnapshotCard(bool automatic, std::function<void(std::size_t)> onOpen,
                           std::function<void(std::size_t)> onDelete)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      onOpen_(std::move(onOpen)),
      onDelete_(std::move(onDelete)),
      badge_(snapshots::kAutoBadge) {
  set_name("snapshot_card");
  get_style_context()->add_class("snapshot-card");
  set_margin_bottom(kGap);
  style(month_, "snapshot_month", "snapshot-month");
  style(badge_, "snapshot_badge", "snapshot-badge");
  style(quantity_, "snapshot_quantity", "snapshot-quantity");
  style(total_, "snapshot_total", "snapshot-total");
  total_.set_xalign(1);
  if (automatic) {
    // An engine card has no glow and no delete button, so remove_ stays null and the face itself
    // carries the screen-reader name.
    spoken_ = &face(true);
    pack_start(*spoken_, Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  // The lambda reads index_ at tap time rather than at construction, so a rebound card opens its
  // current row.
  auto* open = Gtk::manage(new InteractiveGlow(face(false), [this] { onOpen_(index_); }, kSnapshotCardRadius));
  open->set_name("snapshot_open");
  spoken_ = open;
  pack_start(*open, Gtk::PACK_EXPAND_WIDGET);
  auto* remove = Gtk::manage(new Gtk::Button());
  remove->set_name("snapshot_delete");
  remove->get_style_context()->add_class("text-danger-button");
  remove->get_style_context()->add_class("snapshot-delete");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->add(*Gtk::manage(new MaterialIcon(MaterialIcon::kDelete, 20)));
  remove_ = remove;
  remove->set_tooltip_text(snapshots::kDeleteTitle);
  remove->set_valign(Gtk::ALIGN_CENTER);
  remove->set_margin_end(8);
  remove->signal_clicked().connect([this] { onDelete_(index_); });
  pack_end(*remove, Gtk::PACK_SHRINK);
  show_all();
}

// The labels are members and are packed here, so this is called once per card. The boxes are
// managed and belong to whatever packs the returned face.
Gtk::Widget& SnapshotCard::face(bool automatic) {
  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  face->set_margin_start(14);
  face->set_margin_end(14);
  face->set_margin_top(12);
  face->set_margin_bottom(12);
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  auto* monthRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  monthRow->pack_start(month_, Gtk::PACK_SHRINK);
  if (automatic) {
    badge_.set_valign(Gtk::ALIGN_CENTER);
    monthRow->pack_start(badge_, Gtk::PACK_SHRINK);
  }
  column->pack_start(*monthRow, Gtk::PACK_SHRINK);
  column->pack_start(quantity_, Gtk::PACK_SHRINK);
  face->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  face->pack_end(total_, Gtk::PACK_SHRINK);
  return *face;
}

void SnapshotCard::showRow(std::size_t index, const snapshots::SnapshotCardTexts& texts) {
  index_ = index;
  month_.set_text(texts.month);
  quantity_.set_text(texts.quantity);
  total_.set_text(texts.total);
  // For example "March 2024, 3, 300.00" for a hand-entered row; an engine row adds the badge word
  // after the month.
  spoken_->get_accessible()->set_name(texts.month + (texts.automatic ? std::string(" ") + snapshots::kAutoBadge : "") +
                                      ", " + texts.quantity + ", " + texts.total);
  // One bin among many names its month.
  if (remove_) remove_->get_accessible()->set_name(std::string(snapshots::kDeleteTitle) + " " + texts.month);
}

}  // namespace vandrelle
