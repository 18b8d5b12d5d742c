/*
 * Draws a transaction row on a single button with Pango layouts and an icon painter, with no child
 * widgets. setTransaction fills the three layouts and the icon. measureTexts then records their
 * uncut sizes, which the size requests use without reshaping. on_size_allocate and setTransaction
 * call fitTexts to set widths that ellipsize only the texts that do not fit. on_draw paints the
 * tint, icon, texts and amount from the current palette; the hover tint follows a FrameAnimator
 * started by enter and leave events.
 */
#include "app/widgets/transaction_tile.h"

#include <algorithm>

#include "app/widgets/theme_host.h"
#include "app/models/category.h"
#include "app/models/currency.h"
#include "app/widgets/cairo_paint.h"
#include "platform/format/date_text.h"
#include "platform/format/fixed_decimals.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

constexpr double kPressOpacity = 0.10;

}  // namespace

std::string TransactionTile::amountText(const Transaction& transaction) {
  // The sign comes from isIncome alone, then the symbol and the amount with two decimals: income
  // of 250 in euros gives "+€250.00".
  return (transaction.isIncome() ? "+" : "-") + Currency::getByCode(transaction.currency()).symbol() +
         formatFixed(transaction.amount(), 2);
}

std::string TransactionTile::subtitleText(const Transaction& transaction) {
  return subtitleText(transaction, Category::getByName(transaction.category()));
}

std::string TransactionTile::subtitleText(const Transaction& transaction, const Category& category) {
  // The category name, two spaces, a bullet and two spaces, then the date in the locale's form for
  // the yMMMd skeleton.
  return category.name() + "  \u2022  " + formatDateSkeleton(transaction.date(), "yMMMd");
}

TransactionTile::TransactionTile(const Transaction& transaction, std::function<void()> onTap)
    : icon_(0, kIconBox),
      hoverFade_(*this, kHoverFade, [this](double progress) {
        // Moves linearly from the tint shown when hover last changed towards 1 or 0; leaving at
        // 0.6 fades from 0.6, not from 1.
        hoverShown_ = hoverFrom_ + ((hovered_ ? 1.0 : 0.0) - hoverFrom_) * progress;
        queue_draw();
      }) {
  description_ = drawnTextLayout(interFont(14, Pango::WEIGHT_SEMIBOLD));
  description_->set_ellipsize(Pango::ELLIPSIZE_END);
  subtitle_ = drawnTextLayout(interFont(12));
  subtitle_->set_ellipsize(Pango::ELLIPSIZE_END);
  amount_ = drawnTextLayout(interFont(15, Pango::WEIGHT_BOLD));

  set_name("transaction_tile");
  get_style_context()->add_class("interactive-glow");
  get_style_context()->add_class("transaction-tile");
  set_relief(Gtk::RELIEF_NONE);
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &TransactionTile::queue_draw));
  setTransaction(transaction, std::move(onTap));
}

void TransactionTile::setTransaction(const Transaction& transaction, std::function<void()> onTap) {
  // Looked up once and used for the icon, its colour and the subtitle.
  const Category category = Category::getByName(transaction.category());
  onTap_ = std::move(onTap);
  isIncome_ = transaction.isIncome();
  icon_.setCodePoint(category.icon().codePoint());
  iconColour_ = Color::fromArgb(category.color().value());
  description_->set_text(transaction.description());
  subtitle_->set_text(subtitleText(transaction, category));
  amount_->set_text(amountText(transaction));
  measureTexts();
  // Only a row with a tap action takes keyboard focus.
  set_can_focus(reacts());
  accessibleName_ = description() + ", " + subtitle() + ", " + amount();
  // Before the accessible object exists, the name waits in accessibleName_ for
  // get_accessible_vfunc to apply.
  if (accessibleMade_) get_accessible()->set_name(accessibleName_);
  // The height stays; a shown row fits its new texts (a wider amount leaves
  // less room) without waiting for another allocation.
  if (allocatedWidth_ > 0) fitTexts(allocatedWidth_);
  queue_draw();
}

void TransactionTile::measureTexts() {
  // Widths are reset to -1 so the sizes are measured uncut; fitTexts sets the cut widths again
  // afterwards.
  description_->set_width(-1);
  subtitle_->set_width(-1);
  description_->get_pixel_size(sizes_.descriptionWidth, sizes_.descriptionHeight);
  subtitle_->get_pixel_size(sizes_.subtitleWidth, sizes_.subtitleHeight);
  amount_->get_pixel_size(sizes_.amountWidth, sizes_.amountHeight);
}

Color TransactionTile::amountColour() const {
  const auto& colors = ThemeHost::instance().colors();
  return isIncome_ ? colors.success : colors.textPrimary;
}

// One line each, cut or not: the heights do not depend on the width.
int TransactionTile::textsHeight() const { return sizes_.descriptionHeight + kLineGap + sizes_.subtitleHeight; }

// Constant size: the height never depends on the width, so GTK need not ask for height-for-width.
Gtk::SizeRequestMode TransactionTile::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

// At least the icon and the amount; naturally the whole description too.
void TransactionTile::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // With a 60 px amount: 24 + 44 + 14 + 8 + 60 = 150 px minimum; the texts may shrink to nothing.
  minimum = 2 * kInset + kIconBox.size + kIconGap + kAmountGap + sizes_.amountWidth;
  natural = minimum + std::max(sizes_.descriptionWidth, sizes_.subtitleWidth);
}

void TransactionTile::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Minimum and natural match: the taller of the 44 px box and the two text lines, plus both
  // insets.
  minimum = natural = 2 * kInset + std::max(kIconBox.size, textsHeight());
}

void TransactionTile::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void TransactionTile::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void TransactionTile::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Button::on_size_allocate(allocation);
  allocatedWidth_ = allocation.get_width();
  fitTexts(allocatedWidth_);
}

void TransactionTile::fitTexts(int width) {
  // The texts get what the insets, icon, gaps and amount leave, never below zero: at width 300
  // with a 60 px amount, 300 − 150 = 150 px.
  const int room = std::max(0, width - 2 * kInset - kIconBox.size - kIconGap - kAmountGap - sizes_.amountWidth);
  // A text that fits gets -1 and stays uncut; one that does not gets the room in Pango units,
  // which ELLIPSIZE_END cuts.
  const auto limit = [room](int uncut) { return uncut <= room ? -1 : room * PANGO_SCALE; };
  description_->set_width(limit(sizes_.descriptionWidth));
  subtitle_->set_width(limit(sizes_.subtitleWidth));
}

Glib::RefPtr<Atk::Object> TransactionTile::get_accessible_vfunc() {
  auto accessible = Gtk::Button::get_accessible_vfunc();
  // The name is set only the first time; after that, setTransaction updates it directly.
  if (!accessibleMade_) {
    accessibleMade_ = true;
    accessible->set_name(accessibleName_);
  }
  return accessible;
}

bool TransactionTile::on_enter_notify_event(GdkEventCrossing* event) {
  setHovered(true);
  return Gtk::Button::on_enter_notify_event(event);
}

bool TransactionTile::on_leave_notify_event(GdkEventCrossing* event) {
  setHovered(false);
  return Gtk::Button::on_leave_notify_event(event);
}

void TransactionTile::setHovered(bool hovered) {
  // Repeated enter or leave events do not restart the fade.
  if (hovered == hovered_) return;
  hovered_ = hovered;
  hoverFrom_ = hoverShown_;
  hoverFade_.start();
}

bool TransactionTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Button::on_draw(cr);  // the focus ring, once the keyboard is used
  const auto& colors = ThemeHost::instance().colors();
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  // Rows without a tap action show no press tint.
  const bool pressed = reacts() && (get_state_flags() & Gtk::STATE_FLAG_ACTIVE);
  if (hoverShown_ > 0 || pressed) {
    roundedRectangle(cr, 0, 0, width, height, kCornerRadius);
    // The opacities add: 0.08 at full hover plus 0.10 while pressed gives 0.18.
    setSource(cr, colors.primary.withOpacity(kHoverOpacity * hoverShown_ + (pressed ? kPressOpacity : 0)));
    cr->fill();
  }
  icon_.paint(cr, iconColour_, kInset, (height - kIconBox.size) / 2.0);

  const double textX = kInset + kIconBox.size + kIconGap;
  // The two text lines are centred as one block, while the icon and the amount are each centred on
  // their own.
  const double textY = (height - textsHeight()) / 2.0;
  setSource(cr, colors.textPrimary);
  cr->move_to(textX, textY);
  description_->show_in_cairo_context(cr);
  setSource(cr, colors.textSecondary);
  cr->move_to(textX, textY + sizes_.descriptionHeight + kLineGap);
  subtitle_->show_in_cairo_context(cr);

  setSource(cr, amountColour());
  // The amount ends at the right inset, placed by its measured width.
  cr->move_to(width - kInset - sizes_.amountWidth, (height - sizes_.amountHeight) / 2.0);
  amount_->show_in_cairo_context(cr);
  return true;
}

}  // namespace vandrelle
