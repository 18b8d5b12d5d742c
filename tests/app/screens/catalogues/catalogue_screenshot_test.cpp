/*
 * Takes screenshots of the categories and asset classes pages, the new category sheet and the add
 * dialog, once for each entry of `kThemes`, through `saveShot`. Each test seeds one extra item
 * through the provider's notifier before the loop, so the item appears in every theme's shots.
 * Inside the loop the theme is applied first and the page is rebuilt with `showPage`, so the page
 * picks up that theme. `closeAll` ends each pass, so the next theme starts with no route open.
 */
#include <string>

#include "app/widgets/theme_host.h"
#include "app/providers/asset_class_provider.h"
#include "app/providers/category_provider.h"
#include "app/screens/catalogues/asset_classes_screen.h"
#include "app/screens/catalogues/categories_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/catalogues/catalogue_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of both pages, the sheet and the dialog in both themes, kept
// in test-artifacts/ for a person to look at; nothing is compared pixel by
// pixel.
class CatalogueScreenshotTest : public CatalogueScreenTest {
 protected:
  // Width used only for the wide layout shot of the categories page.
  static constexpr int kWideWidth = 1200;
};

TEST_F(CatalogueScreenshotTest, CategoriesPageAndNewCategorySheet) {
  categoriesProvider.notifierIn(world_.container())
      .addCategory(Category("custom_1", "Climbing", IconGlyph(0xEB43), ArgbColor(0xFF00BCD4)));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    showPage<CategoriesScreen>();
    saveShot(std::string("categories_screen_") + name + ".png");
    selectTab(1);
    saveShot(std::string("categories_screen_expenses_") + name + ".png");
    // Showing the page again rebuilds it, so the wide shot starts again from the first tab rather
    // than the Expenses tab chosen above.
    showPage<CategoriesScreen>(kWideWidth);
    saveShot(std::string("categories_screen_wide_") + name + ".png");
    // Rebuilt at the default width so the sheet is shot over the ordinary layout, not the wide
    // one.
    showPage<CategoriesScreen>();
    Gtk::Widget& sheet = pressAdd();
    ASSERT_TRUE(waitUntilSheetIsUp(sheet, world_.modalHost()));
    WidgetFinder::click(WidgetFinder::requireByName(sheet, "color_1"));
    // `icon_8` may not be on screen yet while the sheet lays out, so the test waits before
    // clicking it.
    ASSERT_TRUE(waitUntilOnScreen(WidgetFinder::requireByName(sheet, "icon_8")));
    WidgetFinder::click(WidgetFinder::requireByName(sheet, "icon_8"));
    saveShot(std::string("new_category_sheet_") + name + ".png");
    // Without this, the next theme's page would be shown under a route that is still open.
    closeAll();
  }
}

TEST_F(CatalogueScreenshotTest, AssetClassesPageAndAddDialog) {
  assetClassesProvider.notifierIn(world_.container()).addClass(AssetClass("vineyard", "Vineyard", false, true));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    showPage<AssetClassesScreen>();
    saveShot(std::string("asset_classes_screen_") + name + ".png");
    selectTab(1);
    saveShot(std::string("asset_classes_screen_liabilities_") + name + ".png");
    Gtk::Widget& dialog = pressAdd();
    ASSERT_TRUE(waitUntilOnScreen(dialog));
    saveShot(std::string("add_asset_class_dialog_") + name + ".png");
    closeAll();
  }
}

TEST_F(CatalogueScreenshotTest, EmptyLiabilitiesTab) {
  // The three removals are made before the page is built, so tab 1 is shot as it shows after they
  // take effect.
  for (const char* id : {"loan", "mortgage", "credit_card_debt"})
    assetClassesProvider.notifierIn(world_.container()).removeClass(id);
  showPage<AssetClassesScreen>();
  selectTab(1);
  saveShot("asset_classes_screen_empty_light.png");
}

}  // namespace
}  // namespace vandrelle::testkit
