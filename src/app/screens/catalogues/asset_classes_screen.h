#pragma once

#include "app/screens/catalogues/catalogue_page.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The asset-class page (shell page 12): "Asset Classes" with the tabs
// "Assets" and "Liabilities", each listing the visible classes of its kind
// in the order of `assetClassesProvider`; a card shows a "+" marker in
// `success` (assets) or a "−" marker in `danger` (liabilities), the name,
// the tags (asset_class_choices::tags) and the delete button. Delete asks
// "Delete Asset Class" first, then AssetClassesNotifier::removeClass. The
// floating "+" opens the add dialog, the liability flag preset on the
// Liabilities tab. An empty tab reads "No asset classes found." (or "No
// liability classes found.") over "Tap + to add one.".
//
// Widget named "asset_classes_screen"; see CataloguePage for the rest.
//
// Threads: main loop only.
class AssetClassesScreen : public CataloguePage {
 public:
  explicit AssetClassesScreen(const ScreenContext& context);

 protected:
  std::vector<Gtk::Widget*> cardsOfTab(std::size_t tab) override;
  std::vector<std::string> emptyLines(std::size_t tab) const override;
  void onAdd(std::size_t tab) override;

 private:
  ScopedConnection classesWatch_;
};

}  // namespace vandrelle
