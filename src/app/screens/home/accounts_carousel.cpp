/*
 * The home screen's horizontal account list. The constructor fixes the margins and the scroller's
 * height around AccountCard's shadow constants and follows the accounts provider. rebuild replaces
 * every card on each change, wrapping each in an Entrance whose delay grows with its index. A
 * card's tap first stores the account's id in the selection provider, then switches to the detail
 * page.
 */
#include "app/screens/home/accounts_carousel.h"

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/home/account_card.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/shown_value.h"
#include "app/widgets/entrance.h"

namespace vandrelle {
namespace {

constexpr int kEndMargin = 24;

EntranceMotion carouselCardMotion(std::size_t index) {
  // Each card starts 80 ms after the one before it; the fourth card (index 3) waits 240 ms.
  return {.delay = std::chrono::milliseconds(80 * index), .duration = std::chrono::milliseconds(400), .slideX = 0.15};
}

}  // namespace

AccountsCarousel::AccountsCarousel(const ScreenContext& context) : HomeSection(context, 12) {
  set_name("accounts_carousel");
  auto& heading = homeLabel("Accounts", "home-heading");
  pack_start(heading, Gtk::PACK_SHRINK);
  cards_.set_name("account_cards");
  cards_.set_margin_start(kEndMargin);
  cards_.set_margin_end(kEndMargin);
  // Room in the list for the cards' shadows to fade out above and below them.
  const int above = AccountCard::shadowReach() - AccountCard::kShadowOffset;
  // Below the cards, the shadow room inside each card already covers 12 px of the shadow's reach.
  const int below = AccountCard::shadowReach() + AccountCard::kShadowOffset - AccountCard::kShadowRoom;
  cards_.set_margin_top(above);
  cards_.set_margin_bottom(below);
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.set_overlay_scrolling(true);
  // The list's height is the cards' 140 plus both shadow margins, so the scroller never clips a
  // shadow.
  scroller_.set_size_request(-1, kHeight + above + below);
  scroller_.add(cards_);
  pack_start(scroller_, Gtk::PACK_SHRINK);
  follow(accountsProvider);
  showAndBuild(true);
}

void AccountsCarousel::rebuild() {
  // Null while the accounts load or failed, which hides the whole section.
  const auto* accounts = shownData(container().read(accountsProvider));
  set_visible(accounts != nullptr);
  if (!accounts) return;
  deleteChildren(cards_);
  ProviderContainer& container = this->container();
  for (std::size_t i = 0; i < accounts->size(); ++i) {
    // The id is copied so the tap lambda does not refer into the provider's list.
    const std::string id = (*accounts)[i].id();
    auto* card = Gtk::manage(new AccountCard((*accounts)[i], [&container, id] {
      // The selection is set before the page switch, so the detail page opens on this account.
      selectedAccountIdProvider.notifierIn(container).setState(id);
      showPageIndex(container, page_index::kAccountDetail);
    }));
    cards_.pack_start(*Gtk::manage(new Entrance(*card, carouselCardMotion(i))), Gtk::PACK_SHRINK);
  }
  cards_.show_all();
}

}  // namespace vandrelle
