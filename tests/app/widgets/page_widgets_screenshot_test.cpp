/*
 * Builds page widgets the way the pages show them: a captioned card of transaction tiles, and a
 * currency selector whose picker sheet is opened. It saves a screenshot of each in every theme
 * listed in kThemes. Each pass applies its theme, builds a fresh page so the widgets are created
 * under that theme, and shows it in the ScreenWorld window at 420×860. The only automatic check is
 * that each file was written and is not empty. The picker pass dismisses the sheet and pumps the
 * loop before the next theme.
 */
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/widgets/currency_picker.h"
#include "app/widgets/currency_selector.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/transaction_tile.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using testkit::ScreenWorld;

// Screenshots of the page widgets in both themes, kept in test-artifacts/
// for a person to look at; nothing is compared pixel by pixel.
class PageWidgetsScreenshotTest : public testkit::ScreenWorldTest {
 protected:
  // Returns a new managed box on each call; the two style classes give it the same styling and
  // padding as an app page.
  static Gtk::Box& page() {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
    page->get_style_context()->add_class("vd-page");
    page->get_style_context()->add_class("page-padding");
    return *page;
  }
};

// Fills a Transaction with one shared account id, "a", leaving only the fields a tile shows to
// vary.
Transaction entry(const char* id, const char* description, double amount, bool isIncome, const char* category,
                  const char* currency, LocalDateTime date) {
  return Transaction({.id = id, .accountId = "a", .amount = amount, .date = date, .description = description,
                      .category = category, .isIncome = isIncome, .currency = currency});
}

TEST_F(PageWidgetsScreenshotTest, ListOfTransactionTiles) {
  // The entries cover income and expenses, a long wrapping description, a lowercase category, an
  // unknown category ("Foo") and currency ("XYZ"), and several currencies, so the screenshot shows
  // how tiles handle each case.
  const Transaction entries[] = {
      entry("1", "Monthly salary", 3250, true, "Salary", "EUR", localDate(2026, 12, 14)),
      entry("2", "Weekly shop at the farmers' market and the corner store", 86.4, false, "groceries", "EUR",
            localDate(2026, 12, 13)),
      entry("3", "Streaming plan", 12.5, false, "Subscriptions", "USD", localDate(2026, 12, 12)),
      entry("4", "Train to Lyon", 64, false, "Transportation", "EUR", localDate(2026, 12, 10)),
      entry("5", "Dinner with friends", 48.75, false, "Restaurants and Bars", "GBP", localDate(2026, 12, 8)),
      entry("6", "Vet visit", 120, false, "Pets", "CHF", localDate(2026, 12, 5)),
      entry("7", "Birthday present from Ana", 50, true, "Gifts Received", "EUR", localDate(2026, 12, 2)),
      entry("8", "Something odd", 9.99, false, "Foo", "XYZ", localDate(2026, 11, 30)),
  };
  for (const auto& [theme, name] : kThemes) {
    // Each kThemes entry pairs a function that returns the theme with the suffix used in the file
    // name.
    ThemeHost::instance().apply(*theme());
    auto& column = page();
    auto* caption = Gtk::manage(new Gtk::Label("Recent Transactions"));
    caption->get_style_context()->add_class("tile-title");
    caption->set_xalign(0);
    column.pack_start(*caption, Gtk::PACK_SHRINK);
    auto* card = Gtk::manage(new GlassCard(20, 8));
    // All eight tiles go into one card, so their separation and spacing inside a card can be seen.
    for (const auto& transaction : entries) card->pack_start(*Gtk::manage(new TransactionTile(transaction)), Gtk::PACK_SHRINK);
    column.pack_start(*card, Gtk::PACK_SHRINK);
    world_.show(column, 420, 860);
    ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
    const auto path = testkit::saveScreenshot(world_.window(), std::string("transaction_tiles_") + name + ".png");
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
  }
}

TEST_F(PageWidgetsScreenshotTest, CurrencyPicker) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& column = page();
    // The selector starts on "CHF" and its callback ignores any choice, since only the open picker
    // is captured.
    auto* selector = Gtk::manage(new CurrencySelector(world_.context(), "CHF", [](const std::string&) {}));
    column.pack_start(*selector, Gtk::PACK_SHRINK);
    world_.show(column, 420, 860);
    // Activating the selector opens the picker as the host's topmost modal, which is then read
    // back through topContent().
    ASSERT_TRUE(WidgetFinder::activate(*selector));
    auto* picker = world_.modalHost().topContent();
    ASSERT_NE(nullptr, picker);
    ASSERT_TRUE(testkit::waitUntilSheetIsUp(*picker, world_.modalHost()));
    ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
    const auto path = testkit::saveScreenshot(world_.window(), std::string("currency_picker_") + name + ".png");
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    world_.modalHost().dismissTop();
    // Pumps the loop so the dismissed sheet is gone before the next theme's page is shown.
    ASSERT_TRUE(testkit::pumpPending());
  }
}

}  // namespace
}  // namespace vandrelle
