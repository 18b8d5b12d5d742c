/*
 * Runs each control of the settings page through the shared control-table harness, one
 * parameterised test per row, plus one keyboard-only test of changing the base currency.
 * SettingsPageWorld builds and shows a SettingsScreen for an anonymous cloud user. Its helpers
 * find widgets by name and read providers, storage, the modal route and the snack bar. rows()
 * pairs each control with a way to reach it, a press (pointer, Return, Space or Escape) and a
 * check that the press took effect. Rows whose control name ends in "Row" are aimed at the tile
 * title.
 */
#include <gtkmm/combobox.h>
#include <gtkmm/menu.h>

#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/screens/settings/settings_screen.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/preference_keys.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/auth/mfa_screen_fixture.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace settings_table {

namespace keys = preference_keys;

// Declared ahead because Row is templated on SettingsControls, which can only be defined after the
// fixture it derives from.
class SettingsControls;
using Row = ControlRow<SettingsControls>;

// The settings page of a user with an anonymous cloud account, against a
// local backend server.
class SettingsPageWorld : public MfaScreenTest {
 protected:
  // Order matters: auth is awaited before the screen is built, so the cloud tiles start from an
  // initialised session.
  void SetUp() override {
    pumpWait(AuthService::ensureInitialized());
    page_ = Gtk::manage(new SettingsScreen(world_.context()));
    world_.show(*page_);
    // Puts the shell's current index at the settings page, the value the BackArrow row's check
    // must see change to kMore.
    showPageIndex(world_.container(), page_index::kSettings);
  }

 public:
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(*page_, name); }
  Gtk::Widget& titleOf(const std::string& row) { return WidgetFinder::requireByName(named(row), "tile_title"); }
  // Top content of the modal host, or null when nothing is pushed; the route helpers below test
  // for null before searching it.
  Gtk::Widget* route() { return world_.modalHost().topContent(); }
  bool routeHas(const std::string& name) { return route() && WidgetFinder::findByName(*route(), name); }
  bool routeTitled(const std::string& title) {
    // The title widget is found before its text is read, so a route without a confirmation title
    // yields false.
    return route() && WidgetFinder::findByName(*route(), "confirmation_title") &&
           WidgetFinder::labelText(*route(), "confirmation_title") == title;
  }
  bool snackSays(const std::string& message) {
    // An empty snack slot makes snackSays false rather than comparing a message.
    const auto& shown = world_.snackBarHost().current();
    return shown && shown->message == message;
  }
  bool anySnack() { return world_.snackBarHost().current().has_value(); }
  Gtk::ComboBox& currency() { return dynamic_cast<Gtk::ComboBox&>(named("base_currency_choice")); }
  Gtk::Menu& currencyMenu() { return popupMenuOf(currency()); }
  // A missing key reads as an empty string, so a check for "true" fails when nothing was written.
  std::string stored(const char* key) { return AppStorage::getString(key).value_or(""); }
  ThemeMode theme() { return world_.container().read(themeModeProvider); }
  std::string baseCurrency() { return world_.container().read(baseCurrencyProvider); }
  int pageIndex() { return world_.container().read(currentIndexProvider); }

  // Opens the About dialog by a real click and returns its Close button. EXPECT is used because
  // gtest's ASSERT cannot appear in a function that returns a value.
  Gtk::Widget& aboutClose() {
    clickCentre(named("settings_about"));
    EXPECT_TRUE(pumpUntil([&] { return routeHas("about_close"); }));
    return WidgetFinder::requireByName(*route(), "about_close");
  }
  // Scrolls the drop-down into view, clicks it until its menu is on screen, then returns the menu
  // child at that position; at() throws if the menu is shorter.
  Gtk::Widget& currencyEntry(int position) {
    scrollIntoView(currency());
    EXPECT_TRUE(openUntilOnScreen(currencyMenu(), [&] { clickCentre(currency()); }));
    return *currencyMenu().get_children().at(position);
  }
  // Signs out so the cloud section shows its enable-sync tile, then waits for that tile to appear
  // before returning it.
  Gtk::Widget& enableSyncTile() {
    pumpWait(AuthService::signOut());
    EXPECT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*page_, "cloud_enable_sync") != nullptr; }));
    return named("cloud_enable_sync");
  }

 private:
  SettingsScreen* page_ = nullptr;  // managed by the world's window
};

// Fixture plus gtest parameter: each instance gets one Row from rows().
class SettingsControls : public SettingsPageWorld, public ::testing::WithParamInterface<Row> {};
using SettingsKeyboardOnly = SettingsPageWorld;

using Reach = std::function<Gtk::Widget&(SettingsControls&)>;
using Done = std::function<bool(SettingsControls&)>;

Reach byName(const char* name) {
  return [name](SettingsControls& t) -> Gtk::Widget& { return t.named(name); };
}

// Builds 40 rows. 15 tile rows are added once per press kind, pointer and Return, giving 30. 4
// controls are added for pointer and Space, giving 8. Two single rows follow.
std::vector<Row> rows() {
  std::vector<Row> table;
  // These checks are shared by a tile and its switch, since both change the same stored flag or
  // theme.
  const Done biometricOn = [](auto& t) { return t.stored(keys::kBiometricEnabled) == "true"; };
  const Done darkOn = [](auto& t) { return t.theme() == ThemeMode::dark; };
  const Done paused = [](auto& t) { return t.stored(keys::kSyncPaused) == "true"; };
  // The drop-down counts as open once its popup menu is mapped.
  const Done currencyOpen = [](auto& t) { return t.currencyMenu().get_mapped(); };
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    table.push_back({"BackArrow", press, byName("back_button"),
                     [](auto& t) { return t.pageIndex() == page_index::kMore; }});
    table.push_back({"AboutRow", press, byName("settings_about"),
                     [](auto& t) { return t.routeHas("about_dialog"); }});
    // Reaching the Close button opens the dialog first, so the press is what must dismiss it and
    // leave no route.
    table.push_back({"AboutClose", press, [](auto& t) -> Gtk::Widget& { return t.aboutClose(); },
                     [](auto& t) { return t.route() == nullptr; }});
    table.push_back({"BankLinkingRow", press, byName("settings_bank_linking"),
                     [](auto& t) { return t.snackSays("Bank linking is available soon."); }});
    // The extra member hands the harness the currency menu widget for this row.
    table.push_back({"BaseCurrencyRow", press, byName("settings_base_currency"), currencyOpen,
                     [](auto& t) -> Gtk::Widget* { return &t.currencyMenu(); }});
    table.push_back({"RefreshRatesRow", press, byName("settings_refresh_rates"),
                     [](auto& t) { return t.snackSays("Exchange rates updated!"); }});
    table.push_back({"BiometricLockRow", press, byName("settings_biometric_lock"), biometricOn});
    table.push_back({"TwoFactorRow", press, byName("settings_two_factor"),
                     [](auto& t) { return t.route() && t.route()->get_name() == "mfa_settings_screen"; }});
    table.push_back({"DeleteAccountRow", press, byName("settings_delete_account"),
                     [](auto& t) { return t.routeTitled("Delete Account"); }});
    table.push_back({"DarkModeRow", press, byName("settings_dark_mode"), darkOn});
    table.push_back({"SecureAccountRow", press, byName("cloud_secure_account"),
                     [](auto& t) { return t.routeHas("upgrade_account_dialog"); }});
    table.push_back({"SignInRow", press, byName("cloud_sign_in"),
                     [](auto& t) { return t.route() && t.route()->get_name() == "auth_screen"; }});
    table.push_back({"SyncPauseRow", press, byName("cloud_pause"), paused});
    table.push_back({"SyncStatusRow", press, byName("cloud_status"), [](auto& t) { return t.anySnack(); }});
    // The tile only exists after sign-out, so its reach step does the sign-out.
    table.push_back({"EnableCloudSyncRow", press, [](auto& t) -> Gtk::Widget& { return t.enableSyncTile(); },
                     [](auto& t) { return t.route() && t.route()->get_name() == "auth_screen"; }});
  }
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_space)}) {
    table.push_back({"BaseCurrencyDropDown", press, byName("base_currency_choice"), currencyOpen,
                     [](auto& t) -> Gtk::Widget* { return &t.currencyMenu(); }});
    table.push_back({"BiometricLockSwitch", press, byName("biometric_lock_switch"), biometricOn});
    table.push_back({"DarkModeSwitch", press, byName("dark_mode_switch"), darkOn});
    table.push_back({"SyncPauseSwitch", press, byName("cloud_pause_switch"), paused});
  }
  // Escape sent with the dialog's Close button reached; success again means the route is empty.
  table.push_back({"AboutDialog", Press::here(GDK_KEY_Escape), [](auto& t) -> Gtk::Widget& { return t.aboutClose(); },
                   [](auto& t) { return t.route() == nullptr; }});
  // Position 1 is the second offered code, USD in the fixed order. The choice must reach both the
  // provider and storage.
  table.push_back({"BaseCurrencyEntry", Press::pointer(),
                   [](auto& t) -> Gtk::Widget& { return t.currencyEntry(1); },
                   [](auto& t) {
                     return t.baseCurrency() == "USD" &&
                            t.stored(keys::kUserBaseCurrency) == "USD";
                   }});
  // A click on a row lands on its title, clear of the control at its end.
  for (auto& row : table)
    if (row.control.ends_with("Row")) row.aim = "tile_title";
  return table;
}

// Each row's test runs the shared harness against this window, labelled "settings".
TEST_P(SettingsControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "settings"); }

// The base currency changed with the keyboard alone: Tab to the drop-down,
// Space opens it, Down and Enter choose the next code.
TEST_F(SettingsKeyboardOnly, ChangesTheBaseCurrency) {
  // Each step is asserted because later keys mean nothing if focus or the open menu is not in
  // place.
  ASSERT_TRUE(focusForKeys(window()));
  ASSERT_TRUE(tabInto(window(), currency()));
  ASSERT_TRUE(openUntilOnScreen(currencyMenu(), [&] { pressKeyThroughX(window(), GDK_KEY_space); }));
  // Arrow keys move the highlight from EUR to the second entry, USD, before Return chooses it.
  ASSERT_TRUE(selectWithArrows(window(), currencyMenu(), *currencyMenu().get_children().at(1)));
  pressKeyThroughX(window(), GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return baseCurrency() == "USD" && stored(keys::kUserBaseCurrency) == "USD"; }));
  EXPECT_TRUE(focusIsWithin(window(), currency())) << "the focus stays on the drop-down";
}

// rows() is evaluated once at registration, and controlRowName turns each row into its test name.
INSTANTIATE_TEST_SUITE_P(Table, SettingsControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace settings_table
}  // namespace vandrelle::testkit
