/*
 * One dashboard account card drawn on a single button. The constructor builds its four Pango
 * layouts and its accessible name once. on_size_allocate sets the text widths and widens the clip
 * for the shadow. on_draw paints the shadow, the gradient face, a hover or press tint and the
 * button's own focus drawing, then the texts. The gradient is looked up by type on each draw, so a
 * theme change only needs a redraw.
 */
#include "app/screens/home/account_card.h"

#include <cairomm/pattern.h>

#include "app/config/app_theme.h"
#include "app/widgets/theme_host.h"
#include "app/screens/home/home_texts.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/card_shadow.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

// Distance of the icon and texts from the face's edges.
constexpr int kCardInset = 18;
constexpr int kIconSize = 20;

}  // namespace

AccountCard::AccountCard(const Account& account, std::function<void()> onTap)
    : onTap_(std::move(onTap)), type_(account.type()), iconCodePoint_(accountTypeIcon(account.type())) {
  icon_ = create_pango_layout(MaterialIcon::glyph(iconCodePoint_));
  Pango::FontDescription iconFont("Material Icons");
  // An absolute size is in pixels, matching kIconSize.
  iconFont.set_absolute_size(kIconSize * PANGO_SCALE);
  icon_->set_font_description(iconFont);
  institution_ = textLayout(account.institution(), 12, Pango::WEIGHT_NORMAL);
  name_ = textLayout(account.name(), 14, Pango::WEIGHT_SEMIBOLD);
  balance_ = textLayout(accountBalanceText(account), 22, Pango::WEIGHT_ULTRABOLD);

  set_name("account_card");
  get_style_context()->add_class("interactive-glow");
  set_relief(Gtk::RELIEF_NONE);
  // Fixed width; the height is left to the container.
  set_size_request(kWidth, -1);
  std::string accessible = account.name();
  if (!account.institution().empty()) accessible += ", " + account.institution();
  // Joins the name, the institution when it has one, and the balance with commas.
  get_accessible()->set_name(accessible + ", " + balance());
  // onTap_ may be empty, so it is tested before each call.
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &AccountCard::queue_draw));
}

Glib::RefPtr<Pango::Layout> AccountCard::textLayout(const std::string& text, int pixels, Pango::Weight weight) {
  auto layout = drawnTextLayout(interFont(pixels, weight), text);
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  return layout;
}

DropShadow AccountCard::shadowOf(const LinearGradient& gradient) {
  // Only the colour depends on the gradient; the offset, blur and corners are constants.
  return DropShadow{.offsetY = kShadowOffset, .blurRadius = 20, .alpha = 0.35, .cornerRadius = kCornerRadius, .color = gradient.from};
}

void AccountCard::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Button::on_size_allocate(allocation);
  // The face is the allocation minus the room kept below it for the shadow.
  Gtk::Allocation face = allocation;
  face.set_height(allocation.get_height() - kShadowRoom);
  // The clip needs only the shadow's geometry, so a default gradient serves.
  widenClipForShadow(*this, face, shadowOf(LinearGradient{}));
  // At the card's width of 200 this gives 164 for the name and balance, and 164 − 20 − 8 = 136 for
  // the institution beside the icon.
  const int room = std::max(0, allocation.get_width() - 2 * kCardInset);
  name_->set_width(room * PANGO_SCALE);
  balance_->set_width(room * PANGO_SCALE);
  institution_->set_width(std::max(0, room - kIconSize - 8) * PANGO_SCALE);
}

bool AccountCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  // Drawing stops above the shadow room, matching the face used for the clip.
  const double height = get_allocated_height() - kShadowRoom;
  const LinearGradient colours = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  shadowOf(colours).paint(cr, static_cast<int>(width), static_cast<int>(height));
  auto gradient = Cairo::LinearGradient::create(0, 0, width, height);
  gradient->add_color_stop_rgba(0, colours.from.r(), colours.from.g(), colours.from.b(), colours.from.a());
  gradient->add_color_stop_rgba(1, colours.to.r(), colours.to.g(), colours.to.b(), colours.to.a());
  roundedRectangle(cr, 0, 0, width, height, kCornerRadius);
  cr->set_source(gradient);
  cr->fill();
  const auto state = get_state_flags();
  // Pressing tints the face at 10 % of the primary colour, hovering at 5 %.
  if (state & (Gtk::STATE_FLAG_PRELIGHT | Gtk::STATE_FLAG_ACTIVE)) {
    roundedRectangle(cr, 0, 0, width, height, kCornerRadius);
    setSource(cr, ThemeHost::instance().colors().primary, state & Gtk::STATE_FLAG_ACTIVE ? 0.10 : 0.05);
    cr->fill();
  }
  // Called after the face is painted, so the face does not cover what the button draws.
  Gtk::Button::on_draw(cr);  // the focus ring, once the keyboard is used

  setSource(cr, AppTheme::textOnGradient(colours, 0.9));
  cr->move_to(kCardInset, kCardInset);
  icon_->show_in_cairo_context(cr);
  setSource(cr, AppTheme::textOnGradient(colours, 0.7));
  // Centres the institution's line on the 20 px icon, 8 px to its right.
  cr->move_to(kCardInset + kIconSize + 8, kCardInset + (kIconSize - pixelHeight(institution_)) / 2.0);
  institution_->show_in_cairo_context(cr);
  // The balance sits 18 px above the face's bottom, with the name 2 px above it.
  const double balanceY = height - kCardInset - pixelHeight(balance_);
  setSource(cr, AppTheme::textOnGradient(colours));
  cr->move_to(kCardInset, balanceY - 2 - pixelHeight(name_));
  name_->show_in_cairo_context(cr);
  cr->move_to(kCardInset, balanceY);
  balance_->show_in_cairo_context(cr);
  return true;
}

}  // namespace vandrelle
