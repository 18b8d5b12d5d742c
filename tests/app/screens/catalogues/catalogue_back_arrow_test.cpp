/*
 * Checks where the back arrow of the two catalogue pages leads, for each page in turn. Shown
 * straight from the shell, it sets the shell's index to the More page. Pushed as a page route, it
 * closes that route and leaves the index alone. When some other route sits above, calling the back
 * action directly still moves to More and leaves that route in place.
 */
#include "app/screens/catalogues/catalogue_back_arrow.h"

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/screens/catalogues/asset_classes_screen.h"
#include "app/screens/catalogues/categories_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
namespace {

// A page to test: its title for messages, its shell index, and how to build it.
struct PageCase {
  const char* title;
  int index;
  std::function<Gtk::Widget*(const ScreenContext&)> build;
};

const std::vector<PageCase> kPages = {
    {"Categories", page_index::kCategories,
     [](const ScreenContext& context) { return Gtk::manage(new CategoriesScreen(context)); }},
    {"Asset Classes", page_index::kAssetClasses,
     [](const ScreenContext& context) { return Gtk::manage(new AssetClassesScreen(context)); }},
};

class CatalogueBackArrowTest : public ScreenWorldTest {
 protected:
  // The shell's current page index.
  int index() { return world_.container().read(currentIndexProvider); }

  void pressBack(Gtk::Widget& page) {
    Gtk::Widget& back = WidgetFinder::requireByName(page, "back_button");
    // The arrow must be on screen before the click can land on it.
    ASSERT_TRUE(waitUntilOnScreen(back));
    WidgetFinder::click(back);
    EXPECT_TRUE(pumpPending());
  }
};

TEST_F(CatalogueBackArrowTest, FromTheShellTheArrowLeadsToTheMorePage) {
  for (const auto& c : kPages) {
    showPageIndex(world_.container(), c.index);
    Gtk::Widget* page = c.build(world_.context());
    world_.show(*page);
    pressBack(*page);
    EXPECT_EQ(page_index::kMore, index()) << c.title;
  }
}

TEST_F(CatalogueBackArrowTest, OnAPageRouteAboveAnotherScreenTheArrowClosesThatRoute) {
  world_.show(*Gtk::manage(new Gtk::Box()));
  for (const auto& c : kPages) {
    showPageIndex(world_.container(), page_index::kHome);
    Gtk::Widget* page = c.build(world_.context());
    bool dismissed = false;
    // The dismiss callback records that closing the route reached whoever pushed it.
    world_.modalHost().push(ModalKind::page, *page, [&dismissed] { dismissed = true; });
    ASSERT_TRUE(waitUntilOnScreen(*page)) << c.title;
    pressBack(*page);
    EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; })) << c.title;
    EXPECT_TRUE(dismissed) << c.title << ": whoever pushed it hears that it went";
    EXPECT_EQ(page_index::kHome, index()) << c.title << ": the shell stays where it was";
  }
}

TEST_F(CatalogueBackArrowTest, UnderAnotherRouteThePageStillLeadsToTheMorePage) {
  for (const auto& c : kPages) {
    showPageIndex(world_.container(), c.index);
    Gtk::Widget* page = c.build(world_.context());
    world_.show(*page);
    // A dialog pushed above the shown page, which does not hold the page.
    world_.modalHost().push(ModalKind::dialog, *Gtk::manage(new Gtk::Box()), [] {});
    // Builds the back action for the page and calls it at once rather than clicking.
    catalogueBackAction(world_.context(), *page)();
    EXPECT_EQ(page_index::kMore, index()) << c.title;
    EXPECT_EQ(1u, world_.modalHost().depth()) << c.title << ": a route that does not hold the page stays";
    // Clears the dialog so the next page starts with no routes.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

}  // namespace
}  // namespace vandrelle::testkit
