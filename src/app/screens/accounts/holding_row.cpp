/*
 * Builds the card of one holding: a tappable face with its initial, label, optional name, class,
 * value and quantity, beside a column of history and delete buttons, all inside a swipe-to-delete
 * wrapper. The texts come from holdingRowTexts once and stay in texts_, so takeIfSameLook can
 * compare a newer record by its texts and keep the widgets. Every action goes to the Actions
 * callbacks with holding_, the latest record taken, not the one the row was built with.
 */
#include "app/screens/accounts/holding_row.h"

#include "app/screens/accounts/holding_row_texts.h"
#include "app/widgets/interactive_glow.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr double kCardRadius = 16;
constexpr int kRowInset = 16;

// Makes a managed label; an xalign of 0 puts the text left, 0.5 centres it and 1 puts it right, as
// the figures use.
Gtk::Label& rowLabel(const std::string& text, const char* name, const char* styleClass, float xalign = 0) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(xalign);
  return *label;
}

}  // namespace

HoldingRow::HoldingRow(const InvestmentHolding& holding, Actions actions)
    : HoldingRow(*Gtk::manage(new GlassCard(kCardRadius, 0)), holding, std::move(actions)) {}

HoldingRow::HoldingRow(GlassCard& card, const InvestmentHolding& holding, Actions actions)
    : SwipeToDelete(card, [this] { actions_.remove(holding_, *this, true); }),
      holding_(holding),
      texts_(account_detail::holdingRowTexts(holding)),
      actions_(std::move(actions)) {
  set_name("holding_row");
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  const auto& texts = texts_;
  // The glow covers only the face, so tapping the buttons beside it does not open the holding.
  auto* open = Gtk::manage(new InteractiveGlow(face(texts), [this] { actions_.open(holding_); }, kCardRadius));
  open->set_name("holding_open");
  // The accessible name joins label, name when present, class, value and quantity with commas,
  // e.g. "ABC, Fund ABC, Equity, 100.00, 2".
  std::string spoken = texts.label;
  if (texts.name) spoken += ", " + *texts.name;
  open->get_accessible()->set_name(spoken + ", " + texts.className + ", " + texts.value + ", " + texts.quantity);
  row->pack_start(*open, Gtk::PACK_EXPAND_WIDGET);
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  buttons->set_valign(Gtk::ALIGN_CENTER);
  buttons->set_margin_end(kRowInset);
  buttons->pack_start(iconButton(MaterialIcon::kHistory, "holding_history", "Value History", "holding-history",
                                 [this] { actions_.history(holding_); }),
                      Gtk::PACK_SHRINK);
  // The delete button calls remove with swiped false, so a refused confirmation leaves nothing to
  // put back.
  Gtk::Button& remove = iconButton(MaterialIcon::kDelete, "holding_delete", "Delete Holding", "holding-delete",
                                   [this] { actions_.remove(holding_, *this, false); });
  // One bin among many names its holding, as the confirmation does.
  remove.get_accessible()->set_name("Delete Holding " + texts.name.value_or(texts.label));
  buttons->pack_start(remove, Gtk::PACK_SHRINK);
  row->pack_start(*buttons, Gtk::PACK_SHRINK);
  card.pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// Returns false for another id or any text that would look different, so the caller builds a new
// row; otherwise it keeps the widgets and only takes the new record, whose fields not shown may
// differ.
bool HoldingRow::takeIfSameLook(const InvestmentHolding& holding) {
  if (holding.id() != holding_.id() || account_detail::holdingRowTexts(holding) != texts_) return false;
  holding_ = holding;
  return true;
}

Gtk::Widget& HoldingRow::face(const account_detail::HoldingRowTexts& texts) {
  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  face->set_margin_start(kRowInset);
  face->set_margin_top(kRowInset);
  face->set_margin_bottom(kRowInset);
  // The initial is centred in a 40 by 40 label.
  auto& initial = rowLabel(texts.initial, "holding_initial", "holding-initial", 0.5);
  initial.set_size_request(40, 40);
  initial.set_valign(Gtk::ALIGN_CENTER);
  face->pack_start(initial, Gtk::PACK_SHRINK);

  auto* names = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  names->set_valign(Gtk::ALIGN_CENTER);
  auto& label = rowLabel(texts.label, "holding_label", "holding-label");
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  names->pack_start(label, Gtk::PACK_SHRINK);
  // The name line shows only when the holding has a name, cut to one line.
  if (texts.name) {
    auto& name = rowLabel(*texts.name, "holding_name", "holding-name");
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    name.set_lines(1);
    names->pack_start(name, Gtk::PACK_SHRINK);
  }
  names->pack_start(rowLabel(texts.className, "holding_class", "holding-class"), Gtk::PACK_SHRINK);
  face->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);

  auto* figures = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  figures->set_valign(Gtk::ALIGN_CENTER);
  figures->pack_start(rowLabel(texts.value, "holding_value", "holding-value", 1), Gtk::PACK_SHRINK);
  figures->pack_start(rowLabel(texts.quantity, "holding_quantity", "holding-quantity", 1), Gtk::PACK_SHRINK);
  // pack_end puts value and quantity at the right edge, each right-aligned.
  face->pack_end(*figures, Gtk::PACK_SHRINK);
  return *face;
}

Gtk::Button& HoldingRow::iconButton(std::uint32_t icon, const char* name, const char* accessibleName,
                                    const char* styleClass, std::function<void()> onTap) {
  // Each icon button is flat, carries the shared class and its own, and uses its accessible name
  // as its tooltip.
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_name(name);
  button->get_style_context()->add_class("holding-icon-button");
  button->get_style_context()->add_class(styleClass);
  button->set_relief(Gtk::RELIEF_NONE);
  button->add(*Gtk::manage(new MaterialIcon(icon, 20)));
  button->get_accessible()->set_name(accessibleName);
  button->set_tooltip_text(accessibleName);
  button->signal_clicked().connect(std::move(onTap));
  return *button;
}

}  // namespace vandrelle
