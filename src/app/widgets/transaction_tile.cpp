#include "app/widgets/transaction_tile.h"

#include "app/config/theme_host.h"
#include "app/models/category.h"
#include "app/models/currency.h"
#include "platform/format/date_text.h"
#include "platform/format/fixed_decimals.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

constexpr BadgeShape kIconBox{.size = 44, .cornerRadius = 12, .fillOpacity = 0.15, .glyphSize = 22};
constexpr double kPressOpacity = 0.10;

Color drawingColor(ArgbColor stored) {
  const auto channel = [&](int shift) { return static_cast<std::uint8_t>((stored.value() >> shift) & 0xFF); };
  return Color{channel(16), channel(8), channel(0), channel(24)};
}

void fill(const Cairo::RefPtr<Cairo::Context>& cr, Color colour) {
  cr->set_source_rgba(colour.r(), colour.g(), colour.b(), colour.a());
  cr->fill_preserve();
}

}  // namespace

std::string TransactionTile::amountText(const Transaction& transaction) {
  return (transaction.isIncome() ? "+" : "-") + Currency::getByCode(transaction.currency()).symbol() +
         formatFixed(transaction.amount(), 2);
}

std::string TransactionTile::subtitleText(const Transaction& transaction) {
  return Category::getByName(transaction.category()).name() + "  \u2022  " +
         formatDateSkeleton(transaction.date(), "yMMMd");
}

TransactionTile::TransactionTile(const Transaction& transaction, std::function<void()> onTap)
    : onTap_(std::move(onTap)),
      hoverFade_(*this, kHoverFade,
                 [this](double progress) {
                   hoverShown_ = hoverFrom_ + ((hovered_ ? 1.0 : 0.0) - hoverFrom_) * progress;
                   queue_draw();
                 }),
      row_(Gtk::ORIENTATION_HORIZONTAL, 14),
      icon_(Category::getByName(transaction.category()).icon().codePoint(),
            drawingColor(Category::getByName(transaction.category()).color()), kIconBox),
      texts_(Gtk::ORIENTATION_VERTICAL, 4),
      description_(transaction.description()),
      subtitle_(subtitleText(transaction)),
      amount_(amountText(transaction)) {
  set_name("transaction_tile");
  get_style_context()->add_class("interactive-glow");
  get_style_context()->add_class("transaction-tile");
  set_relief(Gtk::RELIEF_NONE);
  set_can_focus(reacts());

  icon_.set_name("tile_icon");
  description_.set_name("tile_description");
  description_.get_style_context()->add_class("tile-description");
  description_.set_xalign(0);
  description_.set_ellipsize(Pango::ELLIPSIZE_END);
  description_.set_single_line_mode(true);
  subtitle_.set_name("tile_subtitle");
  subtitle_.get_style_context()->add_class("tile-date");
  subtitle_.set_xalign(0);
  subtitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  amount_.set_name("tile_amount");
  amount_.get_style_context()->add_class("tile-amount");
  amount_.get_style_context()->add_class(transaction.isIncome() ? "income" : "expense");

  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(description_, Gtk::PACK_SHRINK);
  texts_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_end(amount_, Gtk::PACK_SHRINK);
  row_.set_margin_top(12);
  row_.set_margin_bottom(12);
  row_.set_margin_start(12);
  row_.set_margin_end(12);
  add(row_);

  get_accessible()->set_name(transaction.description() + ", " + subtitle_.get_text() + ", " + amount_.get_text());
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
}

bool TransactionTile::on_enter_notify_event(GdkEventCrossing* event) {
  setHovered(true);
  return Gtk::Button::on_enter_notify_event(event);
}

bool TransactionTile::on_leave_notify_event(GdkEventCrossing* event) {
  // Moving onto a child keeps the pointer over the row.
  if (event->detail != GDK_NOTIFY_INFERIOR) setHovered(false);
  return Gtk::Button::on_leave_notify_event(event);
}

void TransactionTile::setHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  hoverFrom_ = hoverShown_;
  hoverFade_.start();
}

bool TransactionTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& colors = ThemeHost::instance().colors();
  const bool pressed = reacts() && (get_state_flags() & Gtk::STATE_FLAG_ACTIVE);
  if (hoverShown_ > 0 || pressed) {
    roundedRectangle(cr, 0, 0, get_allocated_width(), get_allocated_height(), kCornerRadius);
    if (hoverShown_ > 0) fill(cr, colors.primary.withOpacity(kHoverOpacity * hoverShown_));
    if (pressed) fill(cr, colors.primary.withOpacity(kPressOpacity));
    cr->begin_new_path();
  }
  return Gtk::Button::on_draw(cr);
}

}  // namespace vandrelle
