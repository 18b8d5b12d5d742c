/*
 * Tests the settings page as a whole: the order and text of its captions and rows, the gaps around
 * captions, and the header fade and back arrow. It also covers the About dialog, snack bars, the
 * base currency drop-down and its provider and storage, exchange-rate refreshes against a local
 * HTTP server, the biometric and dark-mode switches, the two-factor page, account deletion without
 * a backend, and screenshots. The fixture pins the clock at 09:07 and resets storage and the rate
 * service. It answers /latest from ratesAnswer. show() builds a fresh page on every call, putting
 * the window up the first time and resizing it afterwards.
 */
#include "app/screens/settings/settings_screen.h"

#include <set>
#include <gtkmm/adjustment.h>
#include <gtkmm/revealer.h>
#include <gtkmm/settings.h>
#include <gtkmm/switch.h>

#include <string>
#include <utility>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/settings/mfa_settings_screen.h"
#include "app/screens/settings/settings_base_currency_choice.h"
#include "app/screens/settings/settings_general_section.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/preference_keys.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::CannedResponse;
using testkit::pumpUntil;
using testkit::pumpWait;
namespace keys = preference_keys;

class SettingsScreenTest : public testkit::ScreenTest {
 protected:
  // The fixed clock is why every successful fetch in these tests reads "Last: 09:07" unless a test
  // moves it. Storage is reset before init so no earlier test's preferences leak in.
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    Clock::setNowForTesting(localDateTime(2024, 4, 15, 9, 7));
    AppStorage::resetForTesting();
    ExchangeRateService::resetForTesting();
    pumpWait(AppStorage::init());
    // The handler defers to the virtual ratesAnswer, so flipping failRates_ mid-test changes the
    // next answer.
    rates_.handle("/latest", [this](const testkit::RecordedRequest& request) { return ratesAnswer(request); });
  }
  void TearDown() override {
    // After the base teardown, one more storage write is awaited before the storage and rate
    // service are reset.
    ScreenTest::TearDown();
    pumpWait(AppStorage::setString("test_flush", "1"));
    ExchangeRateService::resetForTesting();
    AppStorage::resetForTesting();
    Clock::reset();
  }

  // failRates_ gives status 500. Otherwise the base is everything after the first '=' in the
  // query, so "from=USD" yields a body based on USD with rates for USD 1.1 and GBP 0.8. With no
  // '=', find returns npos, npos + 1 wraps to 0, and the whole query is used.
  virtual CannedResponse ratesAnswer(const testkit::RecordedRequest& request) {
    if (failRates_) return {.status = 500, .body = "{}"};
    const std::string base = request.query.substr(request.query.find('=') + 1);
    return {.body = R"({"amount":1,"base":")" + base + R"(","rates":{"USD":1.1,"GBP":0.8}})"};
  }

  // The first call shows the modal host in a window of the given size. Later calls replace the
  // page in place, resize, and wait until the new width is allocated and the page is drawn.
  SettingsScreen& show(int width = 420, int height = 860) {
    auto* page = Gtk::manage(new SettingsScreen(rig_.context()));
    rig_.setPage(*page);
    page_ = page;
    if (!window_->get_child()) {
      showInWindow(rig_.modalHost(), width, height);
    } else {
      window_->resize(width, height);
      EXPECT_TRUE(pumpUntil([&] { return window_->get_allocated_width() == width; }));
      EXPECT_TRUE(testkit::waitUntilOnScreen(*page));
    }
    return *page;
  }

  // Searches from the modal host, so names resolve inside the page and any pushed dialog or page.
  Gtk::Widget& row(const std::string& name) { return WidgetFinder::requireByName(rig_.modalHost(), name); }
  std::string subtitle(const std::string& rowName) { return WidgetFinder::labelText(row(rowName), "tile_subtitle"); }
  Gtk::Switch& toggle(const std::string& name) { return dynamic_cast<Gtk::Switch&>(row(name)); }
  BaseCurrencyChoice& currencyChoice() { return dynamic_cast<BaseCurrencyChoice&>(row("base_currency_choice")); }

  // Scrolls the page so that the row is on screen, for a real click on it.
  Gtk::Widget& visible(SettingsScreen& page, const std::string& name) {
    Gtk::Widget& widget = row(name);
    int x = 0, y = 0;
    // Gives the widget's offset within the scrolled content, which is the scroll value that brings
    // it to the top.
    widget.translate_coordinates(*page.get_child(), 0, 0, x, y);
    auto adjustment = page.get_vadjustment();
    // Clamped to the largest reachable scroll value. For example, y 1200 with upper 1400 and page
    // size 860 scrolls to 540.
    adjustment->set_value(std::min<double>(y, adjustment->get_upper() - adjustment->get_page_size()));
    EXPECT_TRUE(testkit::waitForNextFrame(page));
    return widget;
  }

  testkit::TempDataHome home_;
  testkit::LocalHttpServer rates_;
  // Members are built in declaration order, so rates_ exists and has a base URL before this
  // variable points the rate host at it for the fixture's lifetime.
  testkit::ScopedEnvironmentVariable ratesHost_{"VANDRELLE_FRANKFURTER_HOST", rates_.baseUrl()};
  bool failRates_ = false;
  testkit::TestScreenContext rig_;
  SettingsScreen* page_ = nullptr;
};

struct RowCase {
  const char* name;
  const char* title;
  // nullopt means the tile has no subtitle widget at all.
  std::optional<std::string> subtitle;
};

// Top to bottom.
const std::vector<RowCase> kRows = {
    {"settings_about", "About Vandrelle", "Version 0.1  \u2022  Zero-cost finance"},
    {"settings_bank_linking", "Bank Linking", "Available soon"},
    {"settings_base_currency", "Base Currency", "All values converted to this currency"},
    {"settings_refresh_rates", "Refresh Exchange Rates", "Tap to fetch latest rates"},
    {"settings_biometric_lock", "Biometric Lock", "Disabled"},
    {"settings_two_factor", "Two-Factor Auth", "Not set up"},
    {"settings_delete_account", "Delete Account", "Permanently remove your account and all data"},
    {"settings_dark_mode", "Dark Mode", std::nullopt},
};

// Captions and rows must each appear at strictly increasing y. previousY starts at -1 so an item
// at y 0 still passes.
TEST_F(SettingsScreenTest, ShowsTheHeaderTheCaptionsAndEveryRowInOrder) {
  SettingsScreen& page = show();
  EXPECT_EQ("Settings", WidgetFinder::labelText(page, "page_title"));
  int previousY = -1;
  for (const char* caption : {"APPLICATION", "LINKED BANKS", "CURRENCY", "SECURITY", "DANGER ZONE", "APPEARANCE"}) {
    Gtk::Label* label = WidgetFinder::findLabelWithText(page, caption);
    ASSERT_NE(nullptr, label) << caption;
    int x = 0, y = 0;
    ASSERT_TRUE(label->translate_coordinates(page, 0, 0, x, y));
    EXPECT_GT(y, previousY) << caption;
    previousY = y;
  }
  previousY = -1;
  for (const auto& c : kRows) {
    Gtk::Widget& tile = row(c.name);
    EXPECT_EQ(c.title, WidgetFinder::labelText(tile, "tile_title")) << c.name;
    // Each tile's accessible name is its title, and its accessible description is its subtitle.
    EXPECT_EQ(c.title, tile.get_accessible()->get_name()) << c.name;
    if (c.subtitle) {
      EXPECT_EQ(*c.subtitle, subtitle(c.name)) << c.name;
      EXPECT_EQ(*c.subtitle, tile.get_accessible()->get_description()) << c.name;
    } else {
      EXPECT_EQ(nullptr, WidgetFinder::findByName(tile, "tile_subtitle")) << c.name;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(tile.translate_coordinates(page, 0, 0, x, y));
    EXPECT_GT(y, previousY) << c.name << " comes after the row above it";
    previousY = y;
  }
  EXPECT_NE(nullptr, WidgetFinder::findByName(row("settings_bank_linking"), "bank_linking_hourglass"));
  EXPECT_TRUE(WidgetFinder::findLabelWithText(row("settings_bank_linking"), "Bank Linking")
                  ->get_style_context()
                  ->has_class("tile-title-primary"));
  EXPECT_EQ("Biometric Lock", toggle("biometric_lock_switch").get_accessible()->get_name());
  EXPECT_EQ("Dark Mode", toggle("dark_mode_switch").get_accessible()->get_name());
  EXPECT_EQ("Base Currency", currencyChoice().get_accessible()->get_name());
}

// Every caption but the first has one gap above it, whether the rows above
// are its own block's or the block before, and one gap to its rows below.
TEST_F(SettingsScreenTest, EveryCaptionHasTheSameGapsAboveAndBelow) {
  // Measures every row, then for each caption finds the lowest row bottom wholly above it and the
  // highest row top wholly below it. 1 << 20 stands for "no row below yet". For example, a caption
  // at 300..318 with a row ending at 276 and the next starting at 326 gives gaps of 24 above and 8
  // below. Each gap set must then hold a single value.
  SettingsScreen& page = show();
  ASSERT_TRUE(testkit::waitForNextFrame(page));
  std::vector<Gdk::Rectangle> rows;
  for (const auto& c : kRows) rows.push_back(testkit::placeWithin(row(c.name), page));
  rows.push_back(testkit::placeWithin(row("cloud_enable_sync"), page));  // no backend: the one cloud row
  std::set<int> above, below;
  // APPLICATION is left out: nothing sits above it, so its above-gap would be measured from 0.
  for (const char* caption : {"LINKED BANKS", "CURRENCY", "CLOUD & SYNC", "SECURITY", "DANGER ZONE", "APPEARANCE"}) {
    Gtk::Label* label = WidgetFinder::findLabelWithText(page, caption);
    ASSERT_NE(nullptr, label) << caption;
    const auto place = testkit::placeWithin(*label, page);
    const int top = place.get_y();
    const int bottom = top + place.get_height();
    int endAbove = 0, startBelow = 1 << 20;
    for (const auto& r : rows) {
      if (r.get_y() + r.get_height() <= top) endAbove = std::max(endAbove, r.get_y() + r.get_height());
      if (r.get_y() >= bottom) startBelow = std::min(startBelow, r.get_y());
    }
    above.insert(top - endAbove);
    below.insert(startBelow - bottom);
    // Each caption must be closer to its own rows than to the block above.
    EXPECT_LT(startBelow - bottom, top - endAbove) << caption << " sits nearer its rows than the rows above";
  }
  EXPECT_EQ(1u, above.size()) << "gaps above: " << testing::PrintToString(above);
  EXPECT_EQ(1u, below.size()) << "gaps below: " << testing::PrintToString(below);
}

TEST_F(SettingsScreenTest, TheHeaderFadesInOver400MsAndItsArrowLeadsToTheMorePage) {
  SettingsScreen& page = show();
  auto& header = dynamic_cast<Gtk::Revealer&>(WidgetFinder::requireByName(page, "settings_header"));
  EXPECT_EQ(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE, header.get_transition_type());
  EXPECT_EQ(400u, header.get_transition_duration());
  EXPECT_TRUE(header.get_reveal_child());
  EXPECT_TRUE(pumpUntil([&] { return header.get_child_revealed(); }));
  // Sets the shell index to settings first, so kMore after the click comes from the back arrow.
  showPageIndex(rig_.container(), page_index::kSettings);
  Gtk::Widget& back = WidgetFinder::requireByName(page, "back_button");
  EXPECT_EQ("Back", back.get_accessible()->get_name());
  WidgetFinder::click(back);
  EXPECT_EQ(page_index::kMore, rig_.container().read(currentIndexProvider));
}

TEST_F(SettingsScreenTest, TheAboutRowOpensTheAboutDialog) {
  SettingsScreen& page = show();
  WidgetFinder::click(row("settings_about"));
  // A click pushes exactly one modal, the About dialog.
  ASSERT_EQ(1u, rig_.modalHost().depth());
  Gtk::Widget& dialog = *rig_.modalHost().topContent();
  EXPECT_EQ("Vandrelle", WidgetFinder::labelText(dialog, "about_title"));
  EXPECT_EQ("Version 0.1", WidgetFinder::labelText(dialog, "about_version"));
  EXPECT_EQ(
      "A simple, privacy-focused finance tracker.\n\nManage your budget, track your net worth, and achieve your "
      "savings goals.",
      WidgetFinder::labelText(dialog, "about_description"));
  Gtk::Widget& close = WidgetFinder::requireByName(dialog, "about_close");
  EXPECT_EQ("Close", WidgetFinder::labelText(close));
  EXPECT_EQ("Close", close.get_accessible()->get_name());
  ASSERT_TRUE(testkit::waitUntilOnScreen(close));
  // Focus must start on Close so Return, pressed next, activates it.
  EXPECT_TRUE(close.is_focus()) << "the keyboard starts in the dialog; focus: "
                                << (window_->get_focus() ? window_->get_focus()->get_name() : "none");
  testkit::saveScreenshot(*window_, "settings_about_dialog_light.png");
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 0; })) << "Enter presses Close";

  // The second opening goes through activation, the keyboard path, and is dismissed with Escape
  // instead.
  WidgetFinder::activate(row("settings_about"));
  ASSERT_EQ(1u, rig_.modalHost().depth());
  ASSERT_TRUE(testkit::waitUntilOnScreen(WidgetFinder::requireByName(*rig_.modalHost().topContent(), "about_close")));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 0; })) << "Escape dismisses it";
  EXPECT_TRUE(WidgetFinder::isShowing(page));
}

TEST_F(SettingsScreenTest, BankLinkingShowsTheNoticeForFourSeconds) {
  show();
  WidgetFinder::click(row("settings_bank_linking"));
  ASSERT_TRUE(rig_.snackBarHost().current().has_value());
  EXPECT_EQ("Bank linking is available soon.", rig_.snackBarHost().current()->message);
  EXPECT_EQ(SnackBarStyle::plain, rig_.snackBarHost().current()->style);
  EXPECT_EQ(std::chrono::milliseconds(4000), rig_.snackBarHost().current()->duration);
}

// The codes are offered in a fixed order of fifteen, and EUR is active when nothing is stored. A
// separate watcher and a second drop-down on the same container show that one choice reaches every
// reader.
TEST_F(SettingsScreenTest, OffersTheFifteenCurrenciesInOrderAndAChoiceReachesEveryWatcher) {
  show();
  const std::vector<std::string> expected = {"EUR", "USD", "GBP", "CHF", "JPY", "CAD", "AUD", "SEK",
                                             "NOK", "DKK", "PLN", "CZK", "INR", "BRL", "CNY"};
  EXPECT_EQ(expected, currencyChoice().offeredCodes());
  EXPECT_EQ("EUR", currencyChoice().get_active_text());

  // Another watcher of the provider, and a second drop-down on its own.
  std::vector<std::string> heard;
  ScopedConnection watcher = rig_.container().watch(baseCurrencyProvider, [&] {
    heard.push_back(rig_.container().read(baseCurrencyProvider));
  });
  // Built on the stack against the same container and never put in a window; it only tracks the
  // provider.
  BaseCurrencyChoice other(rig_.container());

  // Index 2 is GBP. Provider, watcher and the other drop-down update before this returns, while
  // the storage write is awaited.
  currencyChoice().set_active(2);
  EXPECT_EQ("GBP", rig_.container().read(baseCurrencyProvider));
  EXPECT_EQ(std::vector<std::string>{"GBP"}, heard);
  EXPECT_EQ("GBP", other.get_active_text());
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(keys::kUserBaseCurrency) == "GBP"; }));

  // Index 14 is the last code, CNY. The watcher now holds both choices in order.
  other.set_active(14);
  EXPECT_EQ("CNY", currencyChoice().get_active_text());
  EXPECT_EQ((std::vector<std::string>{"GBP", "CNY"}), heard);
}

// A stored code not among the fifteen is appended as a 16th entry and made active. Once another
// code is chosen, the extra entry is gone and the list is back to 15.
TEST_F(SettingsScreenTest, AStoredCodeOutsideTheFifteenIsShownAfterThem) {
  pumpWait(AppStorage::setString(keys::kUserBaseCurrency, "XAU"));
  show();
  ASSERT_EQ(16u, currencyChoice().offeredCodes().size());
  EXPECT_EQ("XAU", currencyChoice().offeredCodes().back());
  EXPECT_EQ("XAU", currencyChoice().get_active_text());
  currencyChoice().set_active(1);
  EXPECT_EQ("USD", rig_.container().read(baseCurrencyProvider));
  EXPECT_EQ(15u, currencyChoice().offeredCodes().size());
}

// With no fetch time the prompt shows. Otherwise only hours and minutes are printed, so 21:30:59
// shows 21:30. Midnight and a pre-1970 time format the same way.
TEST(GeneralSettingsSection, RefreshSubtitleShowsTheFetchTimeAsHoursAndMinutes) {
  const std::vector<std::pair<std::optional<LocalDateTime>, std::string>> cases = {
      {std::nullopt, "Tap to fetch latest rates"},
      {localDateTime(2024, 4, 15, 9, 7), "Auto-refreshes every 10m. Last: 09:07"},
      {localDateTime(2024, 4, 15, 21, 30, 59), "Auto-refreshes every 10m. Last: 21:30"},
      {localDateTime(2024, 1, 1, 0, 0), "Auto-refreshes every 10m. Last: 00:00"},
      {localDateTime(1969, 12, 31, 23, 59), "Auto-refreshes every 10m. Last: 23:59"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(text, GeneralSettingsSection::refreshSubtitle(time)) << text;
}

// The base currency defaults to EUR, hence the query "from=EUR". The fetch time is the pinned
// 09:07.
TEST_F(SettingsScreenTest, RefreshShowsTheFetchTimeAfterAFetchAndSaysRatesWereUpdated) {
  SettingsScreen& page = show();
  EXPECT_EQ("Tap to fetch latest rates", subtitle("settings_refresh_rates"));
  WidgetFinder::click(visible(page, "settings_refresh_rates"));
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  EXPECT_EQ("Exchange rates updated!", rig_.snackBarHost().current()->message);
  EXPECT_EQ(SnackBarStyle::floating, rig_.snackBarHost().current()->style);
  EXPECT_EQ(SnackBarTone::done, rig_.snackBarHost().current()->tone);
  EXPECT_EQ("Auto-refreshes every 10m. Last: 09:07", subtitle("settings_refresh_rates"));
  ASSERT_EQ(1u, rates_.requests().size());
  EXPECT_EQ("from=EUR", rates_.requests()[0].query);
}

TEST_F(SettingsScreenTest, RefreshAsksForTheRatesOfTheBaseCurrencyAndRecomputesEveryRateMap) {
  pumpWait(AppStorage::setString(keys::kUserBaseCurrency, "USD"));
  ProviderContainer& container = rig_.container();
  // Two members in use, one fetched two hours before the refresh, so its
  // recomputation has to ask again.
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 7, 0));
  ScopedConnection gbp = container.watch(exchangeRatesProvider("GBP"), [] {});
  ASSERT_TRUE(pumpUntil([&] { return container.read(exchangeRatesProvider("GBP")).hasValue(); }));
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 9, 7));
  ScopedConnection usd = container.watch(exchangeRatesProvider("USD"), [] {});
  ASSERT_TRUE(pumpUntil([&] { return container.read(exchangeRatesProvider("USD")).hasValue(); }));
  // Clears the set-up fetches so the count below covers only the refresh's requests.
  rates_.clearRequests();

  show();
  WidgetFinder::click(row("settings_refresh_rates"));
  // The base currency's request comes first, then the one from recomputing GBP's map.
  ASSERT_TRUE(pumpUntil([&] { return rates_.requests().size() == 2; }))
      << "the refresh of USD, then GBP's map computed again";
  EXPECT_EQ("from=USD", rates_.requests()[0].query);
  EXPECT_EQ("from=GBP", rates_.requests()[1].query);
}

// A 500 answer gives the failure snack and leaves the subtitle at the prompt.
TEST_F(SettingsScreenTest, AFailedRefreshSaysSoOnDanger) {
  failRates_ = true;
  show();
  WidgetFinder::click(row("settings_refresh_rates"));
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  EXPECT_EQ("Failed to update exchange rates.", rig_.snackBarHost().current()->message);
  EXPECT_EQ(SnackBarStyle::floating, rig_.snackBarHost().current()->style);
  EXPECT_EQ(SnackBarTone::failed, rig_.snackBarHost().current()->tone);
  EXPECT_EQ("Tap to fetch latest rates", subtitle("settings_refresh_rates"));
}

// Rates fetched at 09:07, then a refresh that fails: the row no longer claims
// 09:07, on this page or a later one, until a download succeeds again.
TEST_F(SettingsScreenTest, AFailedRefreshDropsTheEarlierFetchTime) {
  // Seeds a successful fetch at 09:07 before the page exists, so the first page already shows that
  // time.
  pumpWait(ExchangeRateService::refreshOrFail("EUR"));
  show();
  EXPECT_EQ("Auto-refreshes every 10m. Last: 09:07", subtitle("settings_refresh_rates"));
  failRates_ = true;
  WidgetFinder::click(row("settings_refresh_rates"));
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  EXPECT_EQ("Failed to update exchange rates.", rig_.snackBarHost().current()->message);
  EXPECT_EQ("Tap to fetch latest rates", subtitle("settings_refresh_rates"));
  // A new page reads the fetch time afresh, so this shows the failure cleared the stored time, not
  // just this page's label.
  show();
  EXPECT_EQ("Tap to fetch latest rates", subtitle("settings_refresh_rates")) << "a later page";

  failRates_ = false;
  // Moving the clock makes the new fetch time distinct from the earlier 09:07.
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 9, 30));
  pumpWait(ExchangeRateService::refreshOrFail("EUR"));
  show();
  EXPECT_EQ("Auto-refreshes every 10m. Last: 09:30", subtitle("settings_refresh_rates"));
}

TEST_F(SettingsScreenTest, TheLockShowsEnabledOnlyForTheExactTextTrue) {
  // Only the exact lowercase text counts as enabled; other spellings, "1", "false" and a missing
  // key all read as disabled.
  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {"true", true}, {"TRUE", false}, {"True", false}, {"1", false}, {"false", false}, {std::nullopt, false}};
  for (const auto& [stored, enabled] : cases) {
    // A nullopt case removes the key, so a value from the previous iteration does not carry over.
    if (stored) pumpWait(AppStorage::setString(keys::kBiometricEnabled, *stored));
    else pumpWait(AppStorage::remove(keys::kBiometricEnabled));
    show();
    const std::string label = stored.value_or("nothing");
    EXPECT_EQ(enabled ? "Enabled" : "Disabled", subtitle("settings_biometric_lock")) << label;
    EXPECT_EQ(enabled, toggle("biometric_lock_switch").get_state()) << label;
  }
}

// A Gtk::Switch keeps a separate state from its active position. The state stays off until the
// preference write completes, and the subtitle follows the state.
TEST_F(SettingsScreenTest, TheLockSwitchWritesItsPreferenceAndChangesOnlyOnceTheWriteIsDone) {
  SettingsScreen& page = show();
  Gtk::Switch& lock = toggle("biometric_lock_switch");
  WidgetFinder::click(visible(page, "biometric_lock_switch"));
  EXPECT_FALSE(lock.get_state()) << "the flag waits for the write";
  EXPECT_EQ("Disabled", subtitle("settings_biometric_lock"));
  ASSERT_TRUE(pumpUntil([&] { return lock.get_state(); }));
  EXPECT_EQ("true", AppStorage::getString(keys::kBiometricEnabled));
  EXPECT_EQ("Enabled", subtitle("settings_biometric_lock"));

  // A tap on the row turns it over.
  WidgetFinder::activate(row("settings_biometric_lock"));
  // Right after the row's activation the state is still on; it turns off only once "false" is
  // written.
  EXPECT_TRUE(lock.get_state());
  ASSERT_TRUE(pumpUntil([&] { return !lock.get_state(); }));
  EXPECT_EQ("false", AppStorage::getString(keys::kBiometricEnabled));
  EXPECT_EQ("Disabled", subtitle("settings_biometric_lock"));
  EXPECT_FALSE(lock.get_active());
}

// The controls that sit on a row which is itself tappable, pressed through
// the X server: each takes a click on itself, the row's own action answers a
// click on its title, and each control is in the accessibility tree.
struct RowControlCase {
  const char* control;
  const char* row;
  const char* accessibleName;
};
const std::vector<RowControlCase> kRowControls = {
    {"base_currency_choice", "settings_base_currency", "Base Currency"},
    {"biometric_lock_switch", "settings_biometric_lock", "Biometric Lock"},
    {"dark_mode_switch", "settings_dark_mode", "Dark Mode"},
};

// The drop-down's menu, through its accessible popup.
Gtk::Widget& popupMenuOf(Gtk::ComboBox& choice) {
  // The combo box exposes its popup through ATK; the accessible's widget is the popup menu itself.
  AtkObject* popup = gtk_combo_box_get_popup_accessible(choice.gobj());
  return *Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)));
}

TEST_F(SettingsScreenTest, EveryControlOnATappableRowIsInTheAccessibilityTree) {
  show();
  for (const auto& c : kRowControls) {
    Gtk::Widget& control = row(c.control);
    EXPECT_TRUE(testkit::isInAccessibleTree(control)) << c.control;
    EXPECT_EQ(c.accessibleName, control.get_accessible()->get_name()) << c.control;
  }
  // The drop-down's accessible description carries the current code and changes with the choice.
  EXPECT_EQ("EUR", currencyChoice().get_accessible()->get_description()) << "the current value";
  currencyChoice().set_active(1);
  EXPECT_EQ("USD", currencyChoice().get_accessible()->get_description());
}

TEST_F(SettingsScreenTest, TheBaseCurrencyDropDownOpensForARealClickOnItselfAndOnItsRow) {
  SettingsScreen& page = show();
  BaseCurrencyChoice& choice = currencyChoice();
  // Both a click on the drop-down and a click on its row's title must open the menu. Escape closes
  // it between tries and must leave EUR chosen.
  for (Gtk::Widget* target : {&visible(page, "base_currency_choice"),
                              &WidgetFinder::requireByName(row("settings_base_currency"), "tile_title")}) {
    ASSERT_TRUE(testkit::openUntilOnScreen(popupMenuOf(choice), [&] { testkit::clickCentre(*target); }))
        << "a click on " << target->get_name() << " opens the drop-down";
    testkit::pressKeyThroughX(*window_, GDK_KEY_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !popupMenuOf(choice).get_mapped(); }));
  }
  EXPECT_EQ("EUR", rig_.container().read(baseCurrencyProvider));
  for (const bool dark : {false, true}) {
    // The menu is reopened and captured under each theme, and the light theme is restored at the
    // end.
    ThemeHost::instance().apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    ASSERT_TRUE(testkit::openUntilOnScreen(popupMenuOf(choice), [&] { testkit::clickCentre(choice); }));
    testkit::saveScreenshot(*popupMenuOf(choice).get_toplevel(),
                            dark ? "settings_base_currency_menu_dark.png" : "settings_base_currency_menu_light.png");
    testkit::pressKeyThroughX(*window_, GDK_KEY_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !popupMenuOf(choice).get_mapped(); }));
  }
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

TEST_F(SettingsScreenTest, TheBaseCurrencyIsChosenByClickAndByKeyboard) {
  SettingsScreen& page = show();
  BaseCurrencyChoice& choice = currencyChoice();
  Gtk::Widget& target = visible(page, "base_currency_choice");
  ASSERT_TRUE(testkit::openUntilOnScreen(popupMenuOf(choice), [&] { testkit::clickCentre(target); }));
  // Down moves from the active EUR to USD; Return chooses it.
  testkit::pressKeyThroughX(*window_, GDK_KEY_Down);
  testkit::pressKeyThroughX(*window_, GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return rig_.container().read(baseCurrencyProvider) == "USD"; }));
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(keys::kUserBaseCurrency) == "USD"; }));

  // The menu must be unmapped before the keyboard path tries to open it again.
  ASSERT_TRUE(pumpUntil([&] { return !popupMenuOf(choice).get_mapped(); }));
  // From the row, Tab reaches the drop-down; Space opens it.
  row("settings_base_currency").grab_focus();
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab);
  ASSERT_TRUE(pumpUntil([&] { return window_->get_focus() && window_->get_focus()->is_ancestor(choice); }))
      << "Tab goes from the row to its drop-down";
  ASSERT_TRUE(testkit::openUntilOnScreen(popupMenuOf(choice),
                                         [&] { testkit::pressKeyThroughX(*window_, GDK_KEY_space); }))
      << "Space opens the focused drop-down";
  testkit::pressKeyThroughX(*window_, GDK_KEY_Down);
  testkit::pressKeyThroughX(*window_, GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return rig_.container().read(baseCurrencyProvider) == "GBP"; }));
}

TEST_F(SettingsScreenTest, TheSwitchesTakeARealClickAndTheirRowsStillTurnThemOver) {
  SettingsScreen& page = show();
  Gtk::Switch& lock = toggle("biometric_lock_switch");
  Gtk::Switch& dark = toggle("dark_mode_switch");
  // rowTaps counts the row buttons' clicks. Clicks on the switches must leave it alone, while
  // clicks on a title raise it by one.
  int rowTaps = 0;
  for (const char* name : {"settings_biometric_lock", "settings_dark_mode"})
    dynamic_cast<Gtk::Button&>(row(name)).signal_clicked().connect([&] { ++rowTaps; });

  testkit::clickCentre(visible(page, "biometric_lock_switch"));
  EXPECT_TRUE(pumpUntil([&] { return lock.get_state(); }));
  EXPECT_EQ("true", AppStorage::getString(keys::kBiometricEnabled));
  EXPECT_EQ(0, rowTaps) << "the switch itself took the click";
  testkit::clickCentre(WidgetFinder::requireByName(row("settings_biometric_lock"), "tile_title"));
  EXPECT_TRUE(pumpUntil([&] { return !lock.get_state(); })) << "a click on the row turns it over";
  EXPECT_EQ("false", AppStorage::getString(keys::kBiometricEnabled));
  EXPECT_EQ(1, rowTaps);

  testkit::clickCentre(visible(page, "dark_mode_switch"));
  EXPECT_TRUE(pumpUntil([&] { return rig_.container().read(themeModeProvider) == ThemeMode::dark; }));
  EXPECT_TRUE(dark.get_active());
  EXPECT_EQ(1, rowTaps);
  testkit::clickCentre(WidgetFinder::requireByName(row("settings_dark_mode"), "tile_title"));
  EXPECT_TRUE(pumpUntil([&] { return rig_.container().read(themeModeProvider) == ThemeMode::light; }));
  EXPECT_FALSE(dark.get_active());
  EXPECT_EQ(2, rowTaps);
}

// Sets the desktop's prefer-dark flag for a test's lifetime. The destructor always sets it back to
// false, not to whatever was there before.
class SystemDarkPreference {
 public:
  explicit SystemDarkPreference(bool dark) { set(dark); }
  ~SystemDarkPreference() { set(false); }

 private:
  static void set(bool dark) { Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark; }
};

// In system mode on a light desktop the switch starts off. Each change is written as
// "ThemeMode.dark" or "ThemeMode.light", and the switch also follows a theme set straight on the
// provider.
TEST_F(SettingsScreenTest, TheDarkModeSwitchWritesTheThemeModeAndFollowsIt) {
  SettingsScreen& page = show();
  Gtk::Switch& dark = toggle("dark_mode_switch");
  EXPECT_FALSE(dark.get_active()) << "system mode on a light desktop";
  WidgetFinder::click(visible(page, "dark_mode_switch"));
  // The switch turns at the end of its slide.
  EXPECT_TRUE(pumpUntil([&] { return rig_.container().read(themeModeProvider) == ThemeMode::dark; }));
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(keys::kThemeMode) == "ThemeMode.dark"; }));
  EXPECT_TRUE(dark.get_active());

  WidgetFinder::activate(row("settings_dark_mode"));
  // Row activation changes the provider at once, while the storage write is awaited.
  EXPECT_EQ(ThemeMode::light, rig_.container().read(themeModeProvider));
  EXPECT_FALSE(dark.get_active());
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(keys::kThemeMode) == "ThemeMode.light"; }));

  themeModeProvider.notifierIn(rig_.container()).setTheme(ThemeMode::dark);
  EXPECT_TRUE(dark.get_active()) << "the switch follows the provider";
}

// With a dark desktop, system mode shows the switch on. A tap stores an explicit light theme
// rather than returning to system.
TEST_F(SettingsScreenTest, InSystemModeOnADarkDesktopTheSwitchIsOnAndATapStoresLight) {
  SystemDarkPreference desktop(true);
  show();
  Gtk::Switch& dark = toggle("dark_mode_switch");
  EXPECT_EQ(ThemeMode::system, rig_.container().read(themeModeProvider));
  EXPECT_TRUE(dark.get_active());
  WidgetFinder::activate(row("settings_dark_mode"));
  EXPECT_EQ(ThemeMode::light, rig_.container().read(themeModeProvider));
  EXPECT_TRUE(pumpUntil([] { return AppStorage::getString(keys::kThemeMode) == "ThemeMode.light"; }));
  EXPECT_FALSE(dark.get_active());
}

// The two-factor page opens as the only modal, and its back arrow pops it. The subtitle is then
// read again from the factors.
TEST_F(SettingsScreenTest, TwoFactorOpensItsPageAboveAndReadsTheFactorsAgainWhenItCloses) {
  show();
  WidgetFinder::click(row("settings_two_factor"));
  ASSERT_EQ(1u, rig_.modalHost().depth());
  auto* page = dynamic_cast<MfaSettingsScreen*>(rig_.modalHost().topContent());
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("Two-Factor Authentication", WidgetFinder::labelText(*page, "page_title"));
  Gtk::Widget& back = WidgetFinder::requireByName(*page, "back_button");
  ASSERT_TRUE(testkit::waitUntilOnScreen(back));
  WidgetFinder::click(back);
  EXPECT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 0; }));
  EXPECT_EQ("Not set up", subtitle("settings_two_factor"));
}

// Deletion asks twice, "Delete" then "Permanently Delete". Each step waits for the matching
// confirmation button before activating it. The call then fails for lack of a backend, reporting
// on the failed tone with every modal closed.
TEST_F(SettingsScreenTest, DeletingWithoutABackendFailsAtTheFunctionAndSaysSo) {
  show();
  WidgetFinder::activate(row("settings_delete_account"));
  for (const char* confirm : {"Delete", "Permanently Delete"}) {
    ASSERT_TRUE(pumpUntil([&] {
      auto* top = rig_.modalHost().topContent();
      return top && WidgetFinder::findByName(*top, "confirmation_delete") &&
             WidgetFinder::labelText(*top, "confirmation_delete") == confirm;
    })) << confirm;
    WidgetFinder::activate(*rig_.modalHost().topContent(), "confirmation_delete");
  }
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  EXPECT_EQ("Failed to delete account: The app is not connected to its backend",
            rig_.snackBarHost().current()->message);
  EXPECT_EQ(SnackBarTone::failed, rig_.snackBarHost().current()->tone);
  EXPECT_EQ(0u, rig_.modalHost().depth());
}

struct ScreenshotCase {
  const char* file;
  int width;
  int height;
  bool dark;
};

// Each case applies the theme to both the theme host and the provider before building the page. It
// waits for the header fade and a frame so the capture is settled.
TEST_F(SettingsScreenTest, ScreenshotsInBothThemesNarrowAndWide) {
  const ScreenshotCase cases[] = {
      {"settings_screen_narrow_light.png", 400, 1100, false},
      {"settings_screen_narrow_dark.png", 400, 1100, true},
      {"settings_screen_wide_light.png", 1280, 1000, false},
      {"settings_screen_wide_dark.png", 1280, 1000, true},
  };
  for (const auto& c : cases) {
    ThemeHost::instance().apply(c.dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    themeModeProvider.notifierIn(rig_.container()).setTheme(c.dark ? ThemeMode::dark : ThemeMode::light);
    SettingsScreen& page = show(c.width, c.height);
    auto& header = dynamic_cast<Gtk::Revealer&>(WidgetFinder::requireByName(page, "settings_header"));
    ASSERT_TRUE(pumpUntil([&] { return header.get_child_revealed(); }));
    ASSERT_TRUE(testkit::waitForNextFrame(page));
    // The content child of settings_content must stay within kMaxWidth even in the 1280-wide
    // window.
    Gtk::Widget& content = *dynamic_cast<Gtk::Bin&>(WidgetFinder::requireByName(page, "settings_content")).get_child();
    EXPECT_LE(content.get_allocated_width(), SettingsScreen::kMaxWidth) << c.file;
    testkit::saveScreenshot(*window_, c.file);
  }
}

}  // namespace
}  // namespace vandrelle
