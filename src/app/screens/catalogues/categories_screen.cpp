/*
 * Fills the catalogue frame with category cards. The constructor watches categoriesProvider to
 * refill on each change, then fills once itself. cardsOfTab reads the current list and keeps one
 * kind through category_choices::categoriesOfTab. It gives each category an icon badge and a card
 * whose delete goes through confirmDelete to the notifier. onAdd waits for the New Category sheet
 * and adds any category it answers.
 */
#include "app/screens/catalogues/categories_screen.h"

#include "app/config/color.h"
#include "app/providers/category_provider.h"
#include "app/screen_context.h"
#include "app/screens/catalogues/catalogue_card.h"
#include "app/screens/catalogues/category_choices.h"
#include "app/screens/catalogues/new_category_sheet.h"
#include "app/widgets/icon_badge.h"

namespace vandrelle {
namespace {

constexpr std::size_t kIncomeTab = 0;

}  // namespace

CategoriesScreen::CategoriesScreen(const ScreenContext& context)
    : CataloguePage(context, {.name = "categories_screen",
                              .title = "Categories",
                              .tabs = {"Income", "Expenses"},
                              .addName = "Add Category"}) {
  categoriesWatch_ = context.container().watch(categoriesProvider, [this] { showList(); });
  showList();
}

std::vector<Gtk::Widget*> CategoriesScreen::cardsOfTab(std::size_t tab) {
  ProviderContainer& container = context_.container();
  std::vector<Gtk::Widget*> cards;
  for (const Category& category :
       category_choices::categoriesOfTab(container.read(categoriesProvider), tab == kIncomeTab)) {
    auto* icon = Gtk::manage(new IconBadge(category.icon().codePoint(), Color::fromArgb(category.color().value())));
    // The delete lambda holds a copy of the category, so its name and id stay valid after the list
    // is refilled.
    cards.push_back(Gtk::manage(new CatalogueCard(*icon, category.name(), "", [this, &container, category] {
      confirmDelete("Delete Category", category.name(),
                    [&container, id = category.id()] { categoriesProvider.notifierIn(container).removeCategory(id); });
    })));
  }
  return cards;
}

std::vector<std::string> CategoriesScreen::emptyLines(std::size_t) const { return {"No categories found."}; }

void CategoriesScreen::onAdd(std::size_t) {
  ProviderContainer& container = context_.container();
  showNewCategorySheet(context_.modalHost()).then([&container](const std::optional<Category>& category) {
    if (category) categoriesProvider.notifierIn(container).addCategory(*category);
  });
}

}  // namespace vandrelle
