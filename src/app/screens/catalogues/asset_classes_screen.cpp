/*
 * Builds the asset-class catalogue page on CataloguePage, with an Assets tab and a Liabilities
 * tab. Each tab's cards come from `assetClassesProvider`, split by `classesOfTab`. A card's delete
 * asks for confirmation, then removes the class by id. Add opens the dialog, preset by the tab,
 * and adds what it returns. A watch on the provider redraws the list on every change.
 */
#include "app/screens/catalogues/asset_classes_screen.h"

#include "app/config/app_theme_colors.h"
#include "app/providers/asset_class_provider.h"
#include "app/screen_context.h"
#include "app/screens/catalogues/add_asset_class_dialog.h"
#include "app/screens/catalogues/asset_class_choices.h"
#include "app/screens/catalogues/catalogue_card.h"
#include "app/widgets/icon_badge.h"

namespace vandrelle {
namespace {

namespace asset_offers = asset_class_choices;

// The tab index follows the order of `tabs` given to CataloguePage: 0 is Assets, 1 is Liabilities.
constexpr std::size_t kLiabilitiesTab = 1;
constexpr std::uint32_t kPlusIcon = 0xE145;   // "add"
constexpr std::uint32_t kMinusIcon = 0xE15B;  // "remove"

bool isLiabilitiesTab(std::size_t tab) { return tab == kLiabilitiesTab; }

// Each call makes a new managed badge, because each card needs its own widget.
Gtk::Widget& marker(bool liability) {
  return *Gtk::manage(liability ? new IconBadge(kMinusIcon, &AppThemeColors::danger)
                                : new IconBadge(kPlusIcon, &AppThemeColors::success));
}

}  // namespace

AssetClassesScreen::AssetClassesScreen(const ScreenContext& context)
    : CataloguePage(context, {.name = "asset_classes_screen",
                              .title = "Asset Classes",
                              .tabs = {"Assets", "Liabilities"},
                              .addName = "Add Asset Class",
                              .tabLook = CatalogueTabLook::underline}) {
  // The watch is set before the first draw, so a change from then on is drawn again.
  classesWatch_ = context.container().watch(assetClassesProvider, [this] { showList(); });
  showList();
}

std::vector<Gtk::Widget*> AssetClassesScreen::cardsOfTab(std::size_t tab) {
  ProviderContainer& container = context_.container();
  const bool liabilities = isLiabilitiesTab(tab);
  std::vector<Gtk::Widget*> cards;
  for (const AssetClass& assetClass : asset_offers::classesOfTab(container.read(assetClassesProvider), liabilities)) {
    cards.push_back(Gtk::manage(new CatalogueCard(
        marker(liabilities), assetClass.name(), asset_offers::tags(assetClass), [this, &container, assetClass] {
          // Removal is by id, which is why `newAssetClass` refuses a second class with the same
          // derived id.
          confirmDelete("Delete Asset Class", assetClass.name(), [&container, id = assetClass.id()] {
            assetClassesProvider.notifierIn(container).removeClass(id);
          });
        })));
  }
  return cards;
}

std::vector<std::string> AssetClassesScreen::emptyLines(std::size_t tab) const {
  return {asset_offers::emptyTabText(isLiabilitiesTab(tab)), "Tap + to add one."};
}

void AssetClassesScreen::onAdd(std::size_t tab) {
  ProviderContainer& container = context_.container();
  showAddAssetClassDialog(context_.modalHost(), isLiabilitiesTab(tab))
      .then([&container](const std::optional<AssetClass>& added) {
        // A cancelled or dismissed dialog gives no value, and nothing is added.
        if (added) assetClassesProvider.notifierIn(container).addClass(*added);
      });
}

}  // namespace vandrelle
