/*
 * Tests the categories page end to end: which names each tab lists and in what order, how the new
 * category sheet stores what is typed and chosen, and how deletion asks first. Each test seeds
 * categories through the provider's notifier before `showPage`, then drives the page through the
 * fixture's helpers. What is stored is read back as JSON from preferences after
 * `flushPreferences`. The expected lists are the default names of each tab in catalogue order, and
 * `plus` appends the user categories to them.
 */
#include "app/screens/catalogues/categories_screen.h"

#include <gtkmm/togglebutton.h>

#include <string>
#include <vector>

#include "app/providers/category_provider.h"
#include "app/screens/catalogues/new_category_sheet.h"
#include "app/services/preference_keys.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/clock/clock.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/catalogues/catalogue_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

namespace keys = preference_keys;

// Default income names, in the order the Income tab must list them.
const std::vector<std::string> kIncomeDefaults = {"Salary", "Dividends", "Gifts Received", "Others", "Transfers"};
// Default expense names, in the order the Expenses tab must list them; "Others" and "Transfers"
// appear in both lists.
const std::vector<std::string> kExpenseDefaults = {
    "Housing and Utilities", "Groceries", "Restaurants and Bars", "Transportation", "Shopping", "Entertainment",
    "Travel", "Health", "Education", "Pets", "Gifts", "Subscriptions", "Debt Repayment", "Others", "Transfers",
    "Uncategorized"};

// Takes `names` by value so it can append `more` to the copy and return it.
std::vector<std::string> plus(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

class CategoriesScreenTest : public CatalogueScreenTest {
 protected:
  // Opens the sheet with the floating +, checks its title and returns the panel inside it; a
  // failed cast throws `std::bad_cast`.
  NewCategoryPanel& openSheet() {
    Gtk::Widget& sheet = pressAdd();
    EXPECT_TRUE(waitUntilSheetIsUp(sheet, world_.modalHost()));
    EXPECT_EQ("New Category", WidgetFinder::labelText(sheet, "sheet_title"));
    return dynamic_cast<NewCategoryPanel&>(WidgetFinder::requireByName(sheet, "new_category"));
  }

  // Sets the text directly instead of typing it key by key.
  static void typeName(NewCategoryPanel& panel, const std::string& name) {
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "category_name")).setText(name);
  }

  // The control's name is streamed into the failure message, so a missing control is named.
  static void press(NewCategoryPanel& panel, const std::string& name) {
    ASSERT_TRUE(WidgetFinder::activate(panel, name)) << name;
  }

  nlohmann::json storedUserCategories() { return storedList(keys::kUserCustomCategories); }

  // Rebuilds the id a new category gets at the world's fixed time, "custom_" followed by the epoch
  // milliseconds of `ScreenWorld::kNow`.
  static std::string idAtTheFixedClock() {
    return "custom_" + std::to_string(Clock::toEpochMilliseconds(ScreenWorld::kNow));
  }
};

TEST_F(CategoriesScreenTest, IncomeComesFirstAndBothTabsListTheDefaultsInCatalogueOrder) {
  showPage<CategoriesScreen>();
  EXPECT_EQ("Categories", WidgetFinder::labelText(page(), "page_title"));
  EXPECT_EQ("Income", WidgetFinder::labelText(page(), "catalogue_tabs_0"));
  EXPECT_EQ("Expenses", WidgetFinder::labelText(page(), "catalogue_tabs_1"));
  EXPECT_EQ(kIncomeDefaults, cardNames());
  selectTab(1);
  EXPECT_EQ(kExpenseDefaults, cardNames());
}

TEST_F(CategoriesScreenTest, UserCategoriesFollowTheDefaultsInTheOrderAdded) {
  auto& notifier = categoriesProvider.notifierIn(world_.container());
  notifier.addCategory(Category("custom_2", "Rent", IconGlyph(0xE88A), ArgbColor(0xFF4CAF50)));
  // The last argument set to true makes this an income category, as the Income tab shows, even
  // though it is added between two expenses.
  notifier.addCategory(Category("custom_1", "Allowance", IconGlyph(0xE227), ArgbColor(0xFF4CAF50), false, true));
  notifier.addCategory(Category("custom_3", "Climbing", IconGlyph(0xEB43), ArgbColor(0xFF4CAF50)));
  showPage<CategoriesScreen>();
  EXPECT_EQ(plus(kIncomeDefaults, {"Allowance"}), cardNames());
  selectTab(1);
  // Rent and Climbing follow the defaults in the order they were added, not by id: custom_2 comes
  // before custom_3.
  EXPECT_EQ(plus(kExpenseDefaults, {"Rent", "Climbing"}), cardNames());
}

TEST_F(CategoriesScreenTest, EveryVisitStartsOnTheIncomeTab) {
  showPage<CategoriesScreen>();
  selectTab(1);
  auto& again = showPage<CategoriesScreen>();
  // The Expenses tab chosen on the previous visit is not carried over to the new page.
  EXPECT_EQ(0u, again.selectedTab());
  EXPECT_EQ(kIncomeDefaults, cardNames());
}

TEST_F(CategoriesScreenTest, AnEmptyTabSaysNoCategoriesFound) {
  auto& notifier = categoriesProvider.notifierIn(world_.container());
  // Only the income defaults are removed, so the Income tab, which the page opens on, has no
  // cards.
  for (const Category& category : Category::defaultCategories())
    if (category.isIncome()) notifier.removeCategory(category.id());
  showPage<CategoriesScreen>();
  EXPECT_TRUE(cardNames().empty());
  EXPECT_EQ("No categories found.", emptyLine(0));
}

TEST_F(CategoriesScreenTest, ANameWithSpacesAndTheSwitchOffIsStoredTrimmedAsAnExpense) {
  showPage<CategoriesScreen>();
  NewCategoryPanel& panel = openSheet();
  // The padding on both sides must be trimmed before the name is stored.
  typeName(panel, "  Rent  ");
  press(panel, "add_category");
  ASSERT_TRUE(waitUntilNoRoute()) << "the sheet closes";
  // Flushed so that the preference written by the sheet is in storage before it is read.
  world_.flushPreferences();
  const auto stored = storedUserCategories();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(idAtTheFixedClock(), stored[0]["id"]);
  EXPECT_EQ("Rent", stored[0]["name"]);
  // With no colour or icon chosen, the first colour and first icon of `category_choices` are
  // stored, as category_choices_test checks.
  EXPECT_EQ(0xFF4CAF50u, stored[0]["colorValue"]);
  EXPECT_EQ(0xE574u, stored[0]["iconCodePoint"]);
  EXPECT_EQ("MaterialIcons", stored[0]["iconFontFamily"]);
  EXPECT_EQ(false, stored[0]["isIncome"]);
  EXPECT_EQ(false, stored[0]["isInvestment"]);
  // The switch is off, so the category is an expense even though the sheet was opened from the
  // Income tab; this tab is unchanged.
  EXPECT_EQ(kIncomeDefaults, cardNames()) << "made on the Income tab, but an expense";
  selectTab(1);
  EXPECT_EQ(plus(kExpenseDefaults, {"Rent"}), cardNames());
}

TEST_F(CategoriesScreenTest, TheChosenSwatchIconAndKindAreStored) {
  showPage<CategoriesScreen>();
  NewCategoryPanel& panel = openSheet();
  auto& blue = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(panel, "color_1"));
  auto& pets = dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(panel, "icon_8"));
  EXPECT_EQ("Blue", blue.get_accessible()->get_name());
  EXPECT_EQ("pets", pets.get_accessible()->get_name());
  WidgetFinder::click(blue);
  // The pets icon may still be outside the icon box's visible part, so it must be on screen before
  // the click.
  ASSERT_TRUE(waitUntilOnScreen(pets));
  WidgetFinder::click(pets);
  EXPECT_TRUE(blue.get_active());
  // Choosing blue and pets clears the first swatch and the first icon, so only one choice per
  // group is active.
  EXPECT_FALSE(dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(panel, "color_0")).get_active());
  EXPECT_FALSE(dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(panel, "icon_0")).get_active());
  // A second press on the chosen icon must not toggle it off.
  WidgetFinder::click(pets);
  EXPECT_TRUE(pets.get_active()) << "pressing the chosen icon keeps it chosen";
  dynamic_cast<Gtk::Switch&>(WidgetFinder::requireByName(panel, "is_income_switch")).set_active(true);
  typeName(panel, "Vet Bonus");
  press(panel, "add_category");
  ASSERT_TRUE(waitUntilNoRoute());
  world_.flushPreferences();
  const auto stored = storedUserCategories();
  ASSERT_EQ(1u, stored.size());
  // `color_1` and `icon_8` map to `kColors[1]` and `kIcons[8]`, so these are the values stored.
  EXPECT_EQ(0xFF2196F3u, stored[0]["colorValue"]);
  EXPECT_EQ(0xE91Du, stored[0]["iconCodePoint"]);
  EXPECT_EQ(true, stored[0]["isIncome"]);
  EXPECT_EQ(plus(kIncomeDefaults, {"Vet Bonus"}), cardNames());
}

TEST_F(CategoriesScreenTest, ANameOfBlanksIsRefusedAndTheSheetStaysOpen) {
  showPage<CategoriesScreen>();
  NewCategoryPanel& panel = openSheet();
  typeName(panel, "   ");
  press(panel, "add_category");
  // Pumping lets any close that the press might start run before the route depth is checked.
  EXPECT_TRUE(pumpPending());
  EXPECT_EQ(1u, world_.modalHost().depth());
  EXPECT_FALSE(world_.snackBarHost().current().has_value()) << "no message";
  EXPECT_TRUE(storedUserCategories().empty());
}

TEST_F(CategoriesScreenTest, ALegacyNameIsAcceptedButNotListed) {
  showPage<CategoriesScreen>();
  selectTab(1);
  NewCategoryPanel& panel = openSheet();
  // "Pets" is already a default expense name; the sheet still closes, but the Expenses tab keeps a
  // single Pets card.
  typeName(panel, "Pets");
  press(panel, "add_category");
  ASSERT_TRUE(waitUntilNoRoute()) << "the sheet closes";
  EXPECT_EQ(kExpenseDefaults, cardNames()) << "no second Pets card";
}

TEST_F(CategoriesScreenTest, DeletingSalaryAsksFirstAndCancellingKeepsIt) {
  showPage<CategoriesScreen>();
  pressDelete("Salary");
  EXPECT_EQ("Delete Category", WidgetFinder::labelText(topRoute(), "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete Salary?", WidgetFinder::labelText(topRoute(), "confirmation_message"));
  answerConfirmation(false);
  EXPECT_EQ(kIncomeDefaults, cardNames());
  EXPECT_TRUE(storedList(keys::kUserDeletedDefaultCategories).empty());
}

TEST_F(CategoriesScreenTest, DeletingSalaryConfirmedHidesIt) {
  showPage<CategoriesScreen>();
  pressDelete("Salary");
  answerConfirmation(true);
  // The expected list is the income defaults without their first element, Salary.
  EXPECT_EQ(std::vector<std::string>(kIncomeDefaults.begin() + 1, kIncomeDefaults.end()), cardNames());
  world_.flushPreferences();
  // The stored entry is the default's id, "salaries", not its shown name.
  EXPECT_EQ(nlohmann::json::array({"salaries"}), storedList(keys::kUserDeletedDefaultCategories));
}

TEST_F(CategoriesScreenTest, DeletingAUserCategoryRemovesItFromTheStoredList) {
  auto& notifier = categoriesProvider.notifierIn(world_.container());
  notifier.addCategory(Category("custom_1", "Rent", IconGlyph(0xE88A), ArgbColor(0xFF4CAF50)));
  notifier.addCategory(Category("custom_2", "Climbing", IconGlyph(0xEB43), ArgbColor(0xFF4CAF50)));
  showPage<CategoriesScreen>();
  selectTab(1);
  pressDelete("Rent");
  answerConfirmation(true);
  EXPECT_EQ(plus(kExpenseDefaults, {"Climbing"}), cardNames());
  world_.flushPreferences();
  const auto stored = storedUserCategories();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("custom_2", stored[0]["id"]);
  // Deleting a user category rewrites only the user list; the list of deleted defaults stays
  // empty.
  EXPECT_TRUE(storedList(keys::kUserDeletedDefaultCategories).empty());
}

TEST_F(CategoriesScreenTest, TheKeyboardStartsInTheNameAndEnterAdds) {
  showPage<CategoriesScreen>();
  NewCategoryPanel& panel = openSheet();
  auto& name = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "category_name"));
  // Focus may reach the entry only after the sheet is up, so the test waits for it.
  EXPECT_TRUE(pumpUntil([&] { return name.entry().is_focus(); }));
  EXPECT_EQ("Category Name", name.entry().get_accessible()->get_name());
  EXPECT_TRUE(name.entry().get_input_hints() & Gtk::INPUT_HINT_UPPERCASE_WORDS);
  name.setText("Rent");
  // Return is sent to the window, not to the entry, as a key press from a person would be.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilNoRoute());
  selectTab(1);
  // A new category goes after the defaults, so it is the last card.
  EXPECT_EQ("Rent", cardNames().back());
}

TEST_F(CategoriesScreenTest, EscapeClosesTheSheetWithoutAdding) {
  showPage<CategoriesScreen>();
  NewCategoryPanel& panel = openSheet();
  typeName(panel, "Rent");
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(waitUntilNoRoute());
  // Escape adds nothing, so the user list is still empty.
  EXPECT_TRUE(storedUserCategories().empty());
}

TEST_F(CategoriesScreenTest, ControlsCarryTheirNames) {
  showPage<CategoriesScreen>();
  EXPECT_EQ("Add Category", WidgetFinder::requireByName(page(), "floating_add_button").get_accessible()->get_name());
  EXPECT_EQ("Delete Salary",
            WidgetFinder::requireByName(card("Salary"), "card_delete").get_accessible()->get_name());
  EXPECT_EQ("Back", WidgetFinder::requireByName(page(), "back_button").get_accessible()->get_name());
  NewCategoryPanel& panel = openSheet();
  EXPECT_EQ("Is Income?", WidgetFinder::requireByName(panel, "is_income_switch").get_accessible()->get_name());
  EXPECT_EQ("Otherwise it's an expense category", WidgetFinder::labelText(panel, "is_income_subtitle"));
  EXPECT_EQ("Color", WidgetFinder::labelText(panel, "color_label"));
  EXPECT_EQ("Icon", WidgetFinder::labelText(panel, "icon_label"));
  EXPECT_EQ("Add Category", WidgetFinder::labelText(panel, "add_category"));
  // The icon box must be allocated exactly its declared height.
  EXPECT_EQ(NewCategoryPanel::kIconBoxHeight, WidgetFinder::requireByName(panel, "icon_box").get_allocated_height());
}

}  // namespace
}  // namespace vandrelle::testkit
