/*
 * Exercises the asset classes catalogue screen shown in a test world. Its two tabs list default
 * and user classes as cards, "+" opens an add dialog, and each card's bin asks for confirmation
 * before deleting. Adds and deletes are checked both on the cards and in the stored preference
 * lists, which are read after flushing. The dialog is a modal route, so tests wait for the modal
 * host's depth to reach zero to know it closed.
 */
#include "app/screens/catalogues/asset_classes_screen.h"

#include <gtkmm/switch.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/providers/asset_class_provider.h"
#include "app/screens/catalogues/add_asset_class_dialog.h"
#include "app/services/preference_keys.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/catalogues/catalogue_screen_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

namespace keys = preference_keys;

// Catalogue order of the asset defaults, as the first tab lists them.
const std::vector<std::string> kAssetDefaults = {"Cash", "Stocks", "Bonds", "Real Estate", "Cryptos",
                                                 "Private Equity"};
const std::vector<std::string> kLiabilityDefaults = {"Loan", "Mortgage", "Credit Card Debt"};

class AssetClassesScreenTest : public CatalogueScreenTest {
 protected:
  // Presses "+" and returns the dialog panel found in what opens.
  AddAssetClassPanel& openDialog() {
    return dynamic_cast<AddAssetClassPanel&>(WidgetFinder::requireByName(pressAdd(), "add_asset_class_dialog"));
  }

  static void typeName(AddAssetClassPanel& panel, const std::string& name) {
    dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "asset_class_name")).setText(name);
  }

  static Gtk::Switch& toggle(AddAssetClassPanel& panel, const std::string& row) {
    return dynamic_cast<Gtk::Switch&>(WidgetFinder::requireByName(panel, row + "_switch"));
  }

  // Adds through the dialog on the shown tab; true when the dialog closed.
  bool addThroughTheDialog(const std::string& name) {
    AddAssetClassPanel& panel = openDialog();
    typeName(panel, name);
    WidgetFinder::activate(panel, "asset_class_add");
    // A refused name leaves the dialog open, so it is dismissed here and the next case starts with
    // no route.
    if (waitUntilNoRouteSoon()) return true;
    world_.modalHost().dismissTop();
    EXPECT_TRUE(waitUntilNoRoute());
    return false;
  }

  // True only when pumping the pending events already closed every modal.
  bool waitUntilNoRouteSoon() {
    EXPECT_TRUE(pumpPending());
    return world_.modalHost().depth() == 0;
  }

  nlohmann::json storedUserClasses() {
    // Preferences are flushed first so the stored list includes the latest add or delete.
    world_.flushPreferences();
    return storedList(keys::kUserCustomAssetClasses);
  }
};

TEST_F(AssetClassesScreenTest, AssetsComeFirstAndBothTabsListTheDefaultsInCatalogueOrder) {
  showPage<AssetClassesScreen>();
  EXPECT_EQ("Asset Classes", WidgetFinder::labelText(page(), "page_title"));
  EXPECT_EQ("Assets", WidgetFinder::labelText(page(), "catalogue_tabs_0"));
  EXPECT_EQ("Liabilities", WidgetFinder::labelText(page(), "catalogue_tabs_1"));
  EXPECT_EQ(kAssetDefaults, cardNames());
  selectTab(1);
  EXPECT_EQ(kLiabilityDefaults, cardNames());
}

TEST_F(AssetClassesScreenTest, CardsTagDefaultsAndAppreciationRates) {
  // Vineyard uses the appreciation rate and Art takes neither flag, giving the two user-class tag
  // cases.
  assetClassesProvider.notifierIn(world_.container()).addClass(AssetClass("vineyard", "Vineyard", false, true));
  assetClassesProvider.notifierIn(world_.container()).addClass(AssetClass("art", "Art"));
  showPage<AssetClassesScreen>();
  EXPECT_EQ("System Default • Appreciation Rate", WidgetFinder::labelText(card("Real Estate"), "card_tags"));
  EXPECT_EQ("System Default", WidgetFinder::labelText(card("Cash"), "card_tags"));
  EXPECT_EQ("Appreciation Rate", WidgetFinder::labelText(card("Vineyard"), "card_tags"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(card("Art"), "card_tags")) << "no tag line when none applies";
}

TEST_F(AssetClassesScreenTest, TheLiabilitiesTabWithItsDefaultsHiddenSaysHowToAddOne) {
  auto& notifier = assetClassesProvider.notifierIn(world_.container());
  // Removing all three liability defaults leaves that tab empty.
  for (const char* id : {"loan", "mortgage", "credit_card_debt"}) notifier.removeClass(id);
  showPage<AssetClassesScreen>();
  selectTab(1);
  EXPECT_TRUE(cardNames().empty());
  EXPECT_EQ("No liability classes found.", emptyLine(0));
  EXPECT_EQ("Tap + to add one.", emptyLine(1));
}

TEST_F(AssetClassesScreenTest, PlusOnLiabilitiesPresetsTheFlagAndTheTitleDoesNotFollowTheSwitch) {
  showPage<AssetClassesScreen>();
  selectTab(1);
  AddAssetClassPanel& panel = openDialog();
  EXPECT_EQ("Add Liability Class", WidgetFinder::labelText(panel, "asset_class_title"));
  // Opening from the liabilities tab presets the liability switch on.
  EXPECT_TRUE(toggle(panel, "is_liability").get_active());
  EXPECT_FALSE(toggle(panel, "uses_appreciation_rate").get_active());
  // Turning the switch off before adding must leave the title alone, while the class follows the
  // switch and is added to the assets tab.
  toggle(panel, "is_liability").set_active(false);
  EXPECT_TRUE(pumpPending());
  EXPECT_EQ("Add Liability Class", WidgetFinder::labelText(panel, "asset_class_title"));
  typeName(panel, "Side Fund");
  ASSERT_TRUE(WidgetFinder::activate(panel, "asset_class_add"));
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(kLiabilityDefaults, cardNames());
  selectTab(0);
  // User classes follow the defaults, so the new one is last.
  EXPECT_EQ("Side Fund", cardNames().back());
}

TEST_F(AssetClassesScreenTest, PlusOnAssetsOpensAddAssetClassWithTheNameFocused) {
  showPage<AssetClassesScreen>();
  AddAssetClassPanel& panel = openDialog();
  EXPECT_EQ("Add Asset Class", WidgetFinder::labelText(panel, "asset_class_title"));
  EXPECT_FALSE(toggle(panel, "is_liability").get_active());
  EXPECT_EQ("Like real estate or private equity", WidgetFinder::labelText(panel, "uses_appreciation_rate_subtitle"));
  auto& name = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "asset_class_name"));
  // Focus reaches the name field once the dialog settles, hence the pump.
  EXPECT_TRUE(pumpUntil([&] { return name.entry().is_focus(); }));
  EXPECT_EQ("Name", name.entry().get_accessible()->get_name());
}

TEST_F(AssetClassesScreenTest, TabLeadsFromTheNameThroughTheSwitchesToTheButtons) {
  showPage<AssetClassesScreen>();
  AddAssetClassPanel& panel = openDialog();
  auto& name = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "asset_class_name"));
  ASSERT_TRUE(pumpUntil([&] { return name.entry().is_focus(); }));
  // Tab order: name, the two switches, Cancel, then Add.
  for (const char* next : {"is_liability_switch", "uses_appreciation_rate_switch", "asset_class_cancel",
                           "asset_class_add"}) {
    WidgetFinder::pressKey(world_.window(), GDK_KEY_Tab);
    EXPECT_TRUE(pumpUntil([&] { return WidgetFinder::requireByName(panel, next).is_focus(); })) << next;
  }
}

TEST_F(AssetClassesScreenTest, TheDialogDerivesIdsAndRefusesTakenOnes) {
  struct Case {
    const char* typed;
    std::optional<std::string> id;  // none: refused, the dialog stays open
  };
  // Cases run in order against one screen. "My Fund" succeeds the first time and is refused the
  // second, because my_fund then exists; "Cash" clashes with a default.
  const std::vector<Case> cases = {
      {"Real Estate Fund", "real_estate_fund"}, {"Crypto-ETF", "crypto-etf"}, {"  ", "__"},
      {"Cash", std::nullopt},                   {"My Fund", "my_fund"},       {"My Fund", std::nullopt},
      {"Épargne", "épargne"},                   {"", std::nullopt},
  };
  showPage<AssetClassesScreen>();
  // expected grows with each accepted add and must match the stored list entry by entry, in order.
  std::vector<std::pair<std::string, std::string>> expected;  // id, name
  for (const auto& c : cases) {
    EXPECT_EQ(c.id.has_value(), addThroughTheDialog(c.typed)) << '"' << c.typed << '"';
    if (c.id) expected.emplace_back(*c.id, c.typed);
    const auto stored = storedUserClasses();
    ASSERT_EQ(expected.size(), stored.size()) << '"' << c.typed << '"';
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(expected[i].first, stored[i]["id"]) << c.typed;
      EXPECT_EQ(expected[i].second, stored[i]["name"]) << "the name is kept as typed";
    }
  }
  const auto names = cardNames();
  // The refused Cash never becomes a second card.
  EXPECT_EQ(1, std::count(names.begin(), names.end(), "Cash")) << "no second Cash card";
}

TEST_F(AssetClassesScreenTest, TheIdOfAHiddenDefaultIsRefusedToo) {
  // A hidden default's id is still taken, so adding "Cash" is refused after removing it.
  assetClassesProvider.notifierIn(world_.container()).removeClass("cash");
  showPage<AssetClassesScreen>();
  EXPECT_FALSE(addThroughTheDialog("Cash"));
  EXPECT_TRUE(storedUserClasses().empty());
}

TEST_F(AssetClassesScreenTest, CancelClosesTheDialogAndAddsNothing) {
  showPage<AssetClassesScreen>();
  AddAssetClassPanel& panel = openDialog();
  typeName(panel, "Art");
  ASSERT_TRUE(WidgetFinder::activate(panel, "asset_class_cancel"));
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_TRUE(storedUserClasses().empty());
  EXPECT_EQ(kAssetDefaults, cardNames());
}

TEST_F(AssetClassesScreenTest, UsesAppreciationRateIsStored) {
  showPage<AssetClassesScreen>();
  AddAssetClassPanel& panel = openDialog();
  typeName(panel, "Vineyard");
  toggle(panel, "uses_appreciation_rate").set_active(true);
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilNoRoute()) << "Enter in the name adds";
  const auto stored = storedUserClasses();
  ASSERT_EQ(1u, stored.size());
  // The stored entry keeps the two flags apart: the switched one true, the liability one false.
  EXPECT_EQ(true, stored[0]["usesAppreciationRate"]);
  EXPECT_EQ(false, stored[0]["isLiability"]);
  EXPECT_EQ("Appreciation Rate", WidgetFinder::labelText(card("Vineyard"), "card_tags"));
}

TEST_F(AssetClassesScreenTest, DeletingADefaultAsksFirstThenHidesIt) {
  showPage<AssetClassesScreen>();
  pressDelete("Cash");
  EXPECT_EQ("Delete Asset Class", WidgetFinder::labelText(topRoute(), "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete Cash?", WidgetFinder::labelText(topRoute(), "confirmation_message"));
  // Answering no keeps every default.
  answerConfirmation(false);
  EXPECT_EQ(kAssetDefaults, cardNames());
  pressDelete("Cash");
  answerConfirmation(true);
  // Answering yes removes Cash, the first default, so the rest follow in order.
  EXPECT_EQ(std::vector<std::string>(kAssetDefaults.begin() + 1, kAssetDefaults.end()), cardNames());
  world_.flushPreferences();
  // Deleting a default stores its id in the deleted-defaults list, not in the user list.
  EXPECT_EQ(nlohmann::json::array({"cash"}), storedList(keys::kUserDeletedDefaultAssetClasses));
}

TEST_F(AssetClassesScreenTest, DeletingAUserClassRemovesItFromTheStoredList) {
  // Art is added through the provider, so deleting it must also clear it from storage.
  assetClassesProvider.notifierIn(world_.container()).addClass(AssetClass("art", "Art"));
  showPage<AssetClassesScreen>();
  pressDelete("Art");
  answerConfirmation(true);
  EXPECT_EQ(kAssetDefaults, cardNames());
  EXPECT_TRUE(storedUserClasses().empty());
}

}  // namespace
}  // namespace vandrelle::testkit
