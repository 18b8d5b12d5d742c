/*
 * Builds the account card: three labels in an inset column over a gradient painted by CSS, with a
 * shadow drawn under the box. setAccount refreshes the texts and repaints only when the type
 * changes. applyGradient also runs on every theme change through the ThemeHost connection, which
 * the destructor cuts so no signal reaches a destroyed card.
 */
#include "app/screens/accounts/account_balance_card.h"

#include "app/widgets/card_shadow.h"
#include "app/widgets/theme_host.h"
#include "app/screens/accounts/account_card_texts.h"
#include "app/widgets/charts/label_font.h"

namespace vandrelle {
namespace {

constexpr int kBalanceCardInset = 24;

}  // namespace

AccountBalanceCard::AccountBalanceCard(const Account& account)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), gradient_(Gtk::CssProvider::create()), faint_(Gtk::CssProvider::create()) {
  set_name("account_card");
  get_style_context()->add_class("account-card");
  // One above application priority, so the card's gradient and colour outrank rules installed at
  // application priority.
  get_style_context()->add_provider(gradient_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  set_margin_bottom(12);  // the shadow falls below the card
  // The shadow is asked for at paint time, so it follows the current type and theme without being
  // stored.
  paintShadowUnder(*this, [this] { return shadow(); });
  for (Gtk::Label* label : {&institution_, &balance_, &typeLabel_}) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  institution_.set_name("card_institution");
  institution_.get_style_context()->add_class("card-faint");
  // faint_ is shared with the type label, so one reload in applyGradient recolours both.
  institution_.get_style_context()->add_provider(faint_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  setLabelFont(institution_, 14, Pango::WEIGHT_NORMAL);
  balance_.set_name("card_balance");
  balance_.get_style_context()->add_class("card-balance");
  balance_.set_margin_top(12);
  setLabelFont(balance_, 36, Pango::WEIGHT_ULTRABOLD, -1);
  typeLabel_.set_name("card_type");
  typeLabel_.get_style_context()->add_class("card-faint");
  typeLabel_.get_style_context()->add_provider(faint_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  typeLabel_.set_margin_top(8);
  setLabelFont(typeLabel_, 13, Pango::WEIGHT_NORMAL);
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  column->set_margin_start(kBalanceCardInset);
  column->set_margin_end(kBalanceCardInset);
  column->set_margin_top(kBalanceCardInset);
  column->set_margin_bottom(kBalanceCardInset);
  column->pack_start(institution_, Gtk::PACK_SHRINK);
  column->pack_start(balance_, Gtk::PACK_SHRINK);
  column->pack_start(typeLabel_, Gtk::PACK_SHRINK);
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  // type_ starts empty, so this first call loads the gradient for any account with a non-empty
  // type.
  setAccount(account);
  // Connected after the first paint setup; a theme change reloads both CSS providers with the new
  // palette's colours.
  themeChanged_ = ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &AccountBalanceCard::applyGradient));
  show_all();
}

AccountBalanceCard::~AccountBalanceCard() { themeChanged_.disconnect(); }

void AccountBalanceCard::setAccount(const Account& account) {
  institution_.set_text(account.institution());
  institution_.set_visible(!account.institution().empty());
  balance_.set_text(account_detail::cardBalanceText(account));
  typeLabel_.set_text(account_detail::cardTypeText(account));
  get_accessible()->set_name(account.institution() + " " + balance_.get_text() + ", " + typeLabel_.get_text());
  // The texts always update, but the gradient is rebuilt only when the type differs from the one
  // shown.
  if (account.type() == type_) return;
  type_ = account.type();
  applyGradient();
}

void AccountBalanceCard::applyGradient() {
  const LinearGradient colours = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  // The labels inherit the card's text colour; the faint ones have their own.
  gradient_->load_from_data(".account-card { background-image: linear-gradient(to bottom right, " +
                            colours.from.css() + ", " + colours.to.css() + "); border-radius: 24px; color: " +
                            AppTheme::textOnGradient(colours).css() + "; }");
  // The faint labels use the gradient's text colour at 0.7 opacity, set on the labels themselves
  // so the card's colour does not override it.
  faint_->load_from_data("label { color: " + AppTheme::textOnGradient(colours, 0.7).css() + "; }");
}

DropShadow AccountBalanceCard::shadow() const {
  const LinearGradient colours = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  // Recomputed on each call from the current theme and type, so it always matches the painted
  // gradient.
  return DropShadow{.offsetY = 12, .blurRadius = 30, .alpha = 0.35, .cornerRadius = 24, .color = colours.from};
}

}  // namespace vandrelle
