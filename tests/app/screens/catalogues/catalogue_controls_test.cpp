/*
 * Runs a table of control rows against both catalogue pages. Each row names a control and gives
 * the way it is pressed, how to reach the widget and a check on what must hold afterwards.
 * CatalogueControls gives the rows shared helpers for reaching and reading the shown page, the top
 * modal route and the stored preference lists. CategoryControls and AssetClassControls show their
 * page and set the shell index in SetUp before each row runs. categoryRows and assetClassRows
 * build the tables, sharing addPageRows, and the two instantiations feed them to the parameterised
 * tests.
 */
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/catalogues/asset_classes_screen.h"
#include "app/screens/catalogues/categories_screen.h"
#include "app/services/preference_keys.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/catalogues/catalogue_screen_fixture.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace catalogue_table {

namespace keys = preference_keys;

// What the rows of both catalogue pages reach and read.
class CatalogueControls : public CatalogueScreenTest {
 public:
  Gtk::Window& window() { return world_.window(); }
  // Names here are looked up within the page; onRoute looks within the top modal route.
  Gtk::Widget& onPage(const std::string& name) { return WidgetFinder::requireByName(page(), name); }
  Gtk::Widget* route() { return world_.modalHost().topContent(); }
  Gtk::Widget& onRoute(const std::string& name) { return WidgetFinder::requireByName(*route(), name); }
  // False when no route is open, rather than failing the lookup.
  bool routeHas(const std::string& name) { return route() && WidgetFinder::findByName(*route(), name); }
  bool routeSays(const std::string& label, const std::string& text) {
    return routeHas(label) && WidgetFinder::labelText(*route(), label) == text;
  }
  bool lists(const std::string& name) {
    const auto names = cardNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Stored lists hold objects, matched on one field, or plain strings, matched whole, as the
  // deleted-defaults list does.
  bool stores(const std::string& key, const std::string& field, const std::string& value) {
    for (const auto& entry : storedList(key))
      if (entry.is_object() ? entry.value(field, "") == value : entry == value) return true;
    return false;
  }
  using CatalogueScreenTest::storedList;
  int pageIndex() { return world_.container().read(currentIndexProvider); }
  // Reads toggle buttons and switches alike; no route or any other widget counts as off.
  bool isOn(const std::string& toggle) {
    auto* found = route() ? WidgetFinder::findByName(*route(), toggle) : nullptr;
    if (auto* button = dynamic_cast<Gtk::ToggleButton*>(found)) return button->get_active();
    if (auto* flip = dynamic_cast<Gtk::Switch*>(found)) return flip->get_active();
    return false;
  }

  // The field stopped the press: the invalid look, with `hint` under it.
  bool refused(const std::string& field, const std::string& hint) {
    auto* found = route() ? dynamic_cast<LabeledTextField*>(WidgetFinder::findByName(*route(), field)) : nullptr;
    // An empty hint is how a nameless entry shows as refused.
    return found && found->isRefused() && found->error() == hint;
  }
  Gtk::Widget& bin(const std::string& card) { return WidgetFinder::requireByName(this->card(card), "card_delete"); }
  // The route "+" opens, by a click.
  Gtk::Widget& opened() {
    // Waits for the route and, for the category sheet, until the sheet is up, so the row's press
    // acts on a settled route.
    clickCentre(onPage("floating_add_button"));
    EXPECT_TRUE(pumpUntil([&] { return route() != nullptr; }));
    EXPECT_TRUE(waitUntilOnScreen(*route()));
    if (route()->get_name() == "new_category_sheet") EXPECT_TRUE(waitUntilSheetIsUp(*route(), world_.modalHost()));
    return *route();
  }
  Gtk::Widget& onOpened(const std::string& name) { return WidgetFinder::requireByName(opened(), name); }
  // Opened, with the name typed through the keyboard into its first field.
  Gtk::Widget& typedThen(const std::string& name, const std::string& typed) {
    Gtk::Widget& button = onOpened(name);
    // Typing goes to the field that has focus on opening, the name field, and input is settled on
    // the button that is returned for the press.
    typeThroughX(window(), typed);
    settleInput(button);
    return button;
  }
  // The confirmation of the card's bin, opened by a click.
  Gtk::Widget& confirmationOf(const std::string& card, const std::string& answer) {
    Gtk::Widget& delete_ = bin(card);
    // The bin is scrolled into view before the centre click, so the click lands on it.
    scrollIntoView(delete_);
    clickCentre(delete_);
    // Waits for the confirmation's answer button, which the row then presses.
    EXPECT_TRUE(pumpUntil([&] { return routeHas(answer); }));
    return onRoute(answer);
  }
};

using CategoryRow = ControlRow<CatalogueControls>;
class CategoryControls : public CatalogueControls, public ::testing::WithParamInterface<CategoryRow> {
 protected:
  // The shell index is set to this page so the back arrow leads to More, as the BackArrow row
  // expects.
  void SetUp() override {
    showPage<CategoriesScreen>();
    showPageIndex(world_.container(), page_index::kCategories);
  }
};
class AssetClassControls : public CatalogueControls, public ::testing::WithParamInterface<CategoryRow> {
 protected:
  void SetUp() override {
    showPage<AssetClassesScreen>();
    showPageIndex(world_.container(), page_index::kAssetClasses);
  }
};

using Reach = std::function<Gtk::Widget&(CatalogueControls&)>;
// The name is a string literal that outlives the lambda; the lookup runs only when the row reaches
// it.
Reach onPage(const char* name) {
  return [name](CatalogueControls& t) -> Gtk::Widget& { return t.onPage(name); };
}
Reach onOpened(const char* name) {
  return [name](CatalogueControls& t) -> Gtk::Widget& { return t.onOpened(name); };
}

// Rows both pages share: the back arrow, the second tab, the floating "+".
void addPageRows(std::vector<CategoryRow>& table, const std::string& secondTabCard, const std::string& addedRoute) {
  // Back and add are checked both by pointer and by Return.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    table.push_back({"BackArrow", press, onPage("back_button"),
                     [](auto& t) { return t.pageIndex() == page_index::kMore; }});
    table.push_back({"AddButton", press, onPage("floating_add_button"),
                     [addedRoute](auto& t) { return t.route() && t.route()->get_name() == addedRoute; }});
  }
  // The second tab is reached by a click on it, or by the Right key from the first tab.
  table.push_back({"SecondTab", Press::pointer(), onPage("catalogue_tabs_1"),
                   [secondTabCard](auto& t) { return t.lists(secondTabCard); }});
  table.push_back({"SecondTab", Press::key(GDK_KEY_Right), onPage("catalogue_tabs_0"),
                   [secondTabCard](auto& t) { return t.lists(secondTabCard); }});
}

std::vector<CategoryRow> categoryRows() {
  std::vector<CategoryRow> table;
  // Groceries is the card the second tab must show.
  addPageRows(table, "Groceries", "new_category_sheet");
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    // Salary is the card whose bin the delete rows press.
    table.push_back({"CardBin", press, [](auto& t) -> Gtk::Widget& { return t.bin("Salary"); },
                     [](auto& t) { return t.routeSays("confirmation_title", "Delete Category"); }});
    table.push_back({"ConfirmDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.confirmationOf("Salary", "confirmation_delete"); },
                     [](auto& t) { return !t.route() && !t.lists("Salary"); }});
    table.push_back({"CancelDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.confirmationOf("Salary", "confirmation_cancel"); },
                     [](auto& t) { return !t.route() && t.lists("Salary"); }});
    table.push_back({"AddCategory", press,
                     [](auto& t) -> Gtk::Widget& { return t.typedThen("add_category", "Allotment"); },
                     [](auto& t) {
                       return !t.route() && t.stores(keys::kUserCustomCategories, "name", "Allotment");
                     }});
    // Three spaces count as no name: refused with an empty hint, with nothing stored.
    table.push_back({"AddCategoryWithoutName", press,
                     [](auto& t) -> Gtk::Widget& { return t.typedThen("add_category", "   "); },
                     [](auto& t) {
                       return t.refused("category_name", "") && t.storedList(keys::kUserCustomCategories).empty();
                     }});
  }
  // Escape closes the sheet, adding nothing.
  table.push_back({"SheetName", Press::here(GDK_KEY_Tab, GDK_SHIFT_MASK),
                   [](auto& t) -> Gtk::Widget& {
                     // Shift+Tab from the name moves focus backwards to the add button.
                     Gtk::Widget& name = dynamic_cast<LabeledTextField&>(t.onOpened("category_name")).entry();
                     EXPECT_TRUE(pumpUntil([&] { return focusIsWithin(t.window(), name); }));
                     return name;
                   },
                   [](auto& t) { return focusIsWithin(t.window(), t.onRoute("add_category")); }});
  // Escape closes the sheet and the typed name is not stored.
  table.push_back({"NewCategorySheet", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& { return t.typedThen("add_category", "Allotment"); },
                   [](auto& t) { return !t.route() && t.storedList(keys::kUserCustomCategories).empty(); }});
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) {
    table.push_back({"IsIncomeSwitch", press, onOpened("is_income_switch"),
                     [](auto& t) { return t.isOn("is_income_switch"); }});
    // Pressing a swatch or an icon choice must leave it on.
    table.push_back({"ColorSwatch", press, onOpened("color_2"), [](auto& t) { return t.isOn("color_2"); }});
    table.push_back({"IconChoice", press, onOpened("icon_3"), [](auto& t) { return t.isOn("icon_3"); }});
  }
  return table;
}

std::vector<CategoryRow> assetClassRows() {
  std::vector<CategoryRow> table;
  addPageRows(table, "Mortgage", "add_asset_class_dialog");
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    table.push_back({"CardBin", press, [](auto& t) -> Gtk::Widget& { return t.bin("Cash"); },
                     [](auto& t) { return t.routeSays("confirmation_title", "Delete Asset Class"); }});
    table.push_back({"ConfirmDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.confirmationOf("Cash", "confirmation_delete"); },
                     [](auto& t) { return !t.route() && !t.lists("Cash"); }});
    table.push_back({"CancelDelete", press,
                     [](auto& t) -> Gtk::Widget& { return t.confirmationOf("Cash", "confirmation_cancel"); },
                     [](auto& t) { return !t.route() && t.lists("Cash"); }});
    // Cancel closes the dialog with no route left.
    table.push_back({"DialogCancel", press, onOpened("asset_class_cancel"), [](auto& t) { return !t.route(); }});
    table.push_back({"DialogAdd", press,
                     [](auto& t) -> Gtk::Widget& { return t.typedThen("asset_class_add", "Vinyl Records"); },
                     [](auto& t) {
                       return !t.route() && t.stores(keys::kUserCustomAssetClasses, "id", "vinyl_records");
                     }});
    // "Cash" derives an id a default holds, so the name field shows its hint and nothing is
    // stored.
    table.push_back({"DialogAddTakenName", press,
                     [](auto& t) -> Gtk::Widget& { return t.typedThen("asset_class_add", "Cash"); },
                     [](auto& t) {
                       return t.refused("asset_class_name", "An asset class with this name exists") &&
                              t.storedList(keys::kUserCustomAssetClasses).empty();
                     }});
    // Pressing Add straight after opening, with the name empty, refuses it with no hint.
    table.push_back({"DialogAddWithoutName", press, onOpened("asset_class_add"),
                     [](auto& t) { return t.refused("asset_class_name", ""); }});
  }
  // Shift+Tab from the name, where the dialog starts, wraps to "Add".
  table.push_back({"DialogName", Press::here(GDK_KEY_Tab, GDK_SHIFT_MASK),
                   [](auto& t) -> Gtk::Widget& {
                     Gtk::Widget& name = dynamic_cast<LabeledTextField&>(t.onOpened("asset_class_name")).entry();
                     EXPECT_TRUE(pumpUntil([&] { return focusIsWithin(t.window(), name); }));
                     return name;
                   },
                   [](auto& t) { return focusIsWithin(t.window(), t.onRoute("asset_class_add")); }});
  // Escape over a typed name closes without storing it.
  table.push_back({"AddDialog", Press::here(GDK_KEY_Escape),
                   [](auto& t) -> Gtk::Widget& { return t.typedThen("asset_class_add", "Vinyl Records"); },
                   [](auto& t) { return !t.route() && t.storedList(keys::kUserCustomAssetClasses).empty(); }});
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) {
    table.push_back({"IsLiabilitySwitch", press, onOpened("is_liability_switch"),
                     [](auto& t) { return t.isOn("is_liability_switch"); }});
    table.push_back({"AppreciationSwitch", press, onOpened("uses_appreciation_rate_switch"),
                     [](auto& t) { return t.isOn("uses_appreciation_rate_switch"); }});
  }
  return table;
}

// Each row runs once on its own page fixture.
TEST_P(CategoryControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "categories"); }
TEST_P(AssetClassControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "asset_classes"); }

// controlRowName gives each instance its row's name.
INSTANTIATE_TEST_SUITE_P(Table, CategoryControls, ::testing::ValuesIn(categoryRows()), controlRowName<CategoryRow>);
INSTANTIATE_TEST_SUITE_P(Table, AssetClassControls, ::testing::ValuesIn(assetClassRows()),
                         controlRowName<CategoryRow>);

}  // namespace catalogue_table
}  // namespace vandrelle::testkit
