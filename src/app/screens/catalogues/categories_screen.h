#pragma once

#include "app/screens/catalogues/catalogue_page.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The categories page (shell page 11): "Categories" with the tabs "Income"
// and "Expenses", each listing the visible categories of its kind in the
// order of `categoriesProvider`; a card shows the icon in the category's
// colour on a tint of it, the name and the delete button. Delete asks
// "Delete Category" first, then hides a default or removes a user category
// through CategoriesNotifier::removeCategory. The floating "+" opens the
// "New Category" sheet on either tab. An empty tab reads "No categories
// found.".
//
// Widget named "categories_screen"; see CataloguePage for the rest.
//
// Threads: main loop only.
class CategoriesScreen : public CataloguePage {
 public:
  explicit CategoriesScreen(const ScreenContext& context);

 protected:
  std::vector<Gtk::Widget*> cardsOfTab(std::size_t tab) override;
  std::vector<std::string> emptyLines(std::size_t tab) const override;
  void onAdd(std::size_t tab) override;

 private:
  ScopedConnection categoriesWatch_;
};

}  // namespace vandrelle
