/*
 * Builds the bank-linking page in its constructor and never changes it. The page has a header
 * whose back action shows the More page through the context's provider container, and a fixed card
 * from availableSoonCard.
 */
#include "app/screens/bank_link_screen.h"

#include "app/widgets/card_shadow.h"

#include <gtkmm/label.h>

#include "app/shell/page_index.h"
#include "app/screen_context.h"
#include "app/widgets/page_header.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr int kBankLinkCardRadius = 18;

Gtk::Widget& availableSoonCard() {
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  card->set_name("available_soon_card");
  card->get_style_context()->add_class("glass-card");
  // The same radius drives both the CSS corners and the painted shadow, so changing
  // kBankLinkCardRadius keeps the two matched.
  addWidgetCss(*card, "border-radius: " + std::to_string(kBankLinkCardRadius) + "px; padding: 32px 20px;");
  paintShadowUnder(*card, [] { return glassCardShadow(kBankLinkCardRadius); });
  auto* text = Gtk::manage(new Gtk::Label(BankLinkScreen::kCardText));
  text->get_style_context()->add_class("available-soon");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  card->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return *card;
}

}  // namespace

BankLinkScreen::BankLinkScreen(const ScreenContext& context) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 24) {
  set_name("bank_link_screen");
  get_style_context()->add_class("vd-page");
  get_style_context()->add_class("page-padding");
  ProviderContainer& container = context.container();
  // container is captured by reference, so the ProviderContainer must outlive this header's back
  // action.
  pack_start(*Gtk::manage(new PageHeader(kTitle, "bank-link-title",
                                         [&container] { showPageIndex(container, page_index::kMore); })),
             Gtk::PACK_SHRINK);
  pack_start(availableSoonCard(), Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
