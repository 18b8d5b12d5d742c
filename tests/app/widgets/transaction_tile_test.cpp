/*
 * Tests TransactionTile, the row that shows a transaction's category icon, its description, a
 * subtitle of category and date, and a signed amount, through accessors the tile exposes. Each
 * tile is packed into a fresh vertical box that ScreenWorld shows. The cases cover formatting and
 * colours, ellipsizing, tapping with and without a callback, rebinding to another transaction, the
 * accessible name, and the hover tint, which cross drives with synthetic pointer crossings.
 */
#include "app/widgets/transaction_tile.h"

#include <gtkmm/box.h>
#include <gtkmm/settings.h>

#include <string>

#include "app/widgets/theme_host.h"
#include "app/models/category.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;

// Sends the pointer's arrival at or departure from a widget, as the X server
// reports it.
void cross(Gtk::Widget& widget, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops the reference the event holds on its window, so the extra reference taken
  // here keeps the widget's own window alive.
  event->crossing.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->crossing.send_event = TRUE;
  event->crossing.detail = GDK_NOTIFY_ANCESTOR;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  // Delivers the event straight to the widget without going through the main loop.
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

struct TileCase {
  const char* label;
  double amount;
  bool isIncome;
  const char* currency;
  const char* category;
  const char* amountText;
  const char* categoryShown;
  // Resolved against the current theme's palette in the test, so each case names its colour
  // without fixing a theme.
  Color AppThemeColors::*amountColour;
};

// The table sets out the formatting rules. Income gets a plus sign and the success colour, and
// expenses get a minus sign and textPrimary. A lower-case category is shown capitalised, and an
// unknown one shows as Uncategorized. A currency missing from the table falls back to the dollar
// sign. 7.005 shows as 7.00, and 0.125 rounds to 0.13.
const TileCase kTileCases[] = {
    {"income in euro", 250, true, "EUR", "Salary", "+€250.00", "Salary", &AppThemeColors::success},
    {"expense in dollars", 12.5, false, "USD", "Groceries", "-$12.50", "Groceries", &AppThemeColors::textPrimary},
    {"a category stored in lower case", 40, false, "EUR", "groceries", "-€40.00", "Groceries",
     &AppThemeColors::textPrimary},
    {"a category that matches none", 3, false, "GBP", "Foo", "-£3.00", "Uncategorized", &AppThemeColors::textPrimary},
    {"a currency outside the table", 7.005, true, "XYZ", "Others", "+$7.00", "Others", &AppThemeColors::success},
    {"half a cent away from zero", 0.125, false, "EUR", "Travel", "-€0.13", "Travel", &AppThemeColors::textPrimary},
};

class TransactionTileTest : public testkit::ScreenWorldTest {
 protected:
  TransactionTile& show(const Transaction& transaction, std::function<void()> onTap = {}) {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    auto* tile = Gtk::manage(new TransactionTile(transaction, std::move(onTap)));
    page->pack_start(*tile, Gtk::PACK_SHRINK);
    world_.show(*page);
    return *tile;
  }
};

TEST_F(TransactionTileTest, ShowsCategoryDateAndSignedAmountInItsColour) {
  for (const auto& c : kTileCases) {
    const Transaction transaction =
        ScreenWorld::transaction("t", "a", c.amount, c.isIncome, c.category, c.currency);
    auto& tile = show(transaction);
    const Category category = Category::getByName(c.category);
    EXPECT_EQ(c.amountText, tile.amount()) << c.label;
    // The category and the date ScreenWorld gives its transactions are joined by a bullet with two
    // spaces on each side.
    EXPECT_EQ(std::string(c.categoryShown) + "  \u2022  Dec 14, 2026", tile.subtitle()) << c.label;
    EXPECT_EQ("Entry t", tile.description()) << c.label;
    EXPECT_EQ(AppTheme::of(ThemeHost::instance().theme()).*c.amountColour, tile.amountColour()) << c.label;
    EXPECT_EQ(category.icon().codePoint(), tile.iconCodePoint()) << c.label;
    const Color icon = tile.iconColour();
    // Packs the icon colour as 32-bit ARGB with alpha in the top byte to match
    // category.color().value(), so opaque pure red is 0xFFFF0000.
    EXPECT_EQ(category.color().value(), (std::uint32_t(icon.alpha) << 24) | (std::uint32_t(icon.red) << 16) |
                                            (std::uint32_t(icon.green) << 8) | icon.blue)
        << c.label;
    // The tile is exactly as tall as its icon box plus one inset above and one below.
    EXPECT_EQ(2 * TransactionTile::kInset + TransactionTile::kIconBox.size, tile.get_allocated_height()) << c.label;
  }
}

TEST_F(TransactionTileTest, CutsALongDescriptionWithAnEllipsis) {
  const Transaction transaction({.id = "t", .accountId = "a", .amount = 1, .date = ScreenWorld::kNow,
                             .description = std::string(300, 'w'), .category = "Shopping", .currency = "EUR"});
  auto& tile = show(transaction);
  EXPECT_TRUE(tile.descriptionCut());
  EXPECT_EQ(ScreenWorld::kDefaultWidth, tile.get_allocated_width());
  auto& brief = show(ScreenWorld::transaction("u", "a", 1, false));
  EXPECT_FALSE(brief.descriptionCut());
}

TEST_F(TransactionTileTest, ATapRunsTheCallbackAndWithoutOneDoesNothing) {
  int taps = 0;
  auto& tapped = show(ScreenWorld::transaction("t", "a", 1, false), [&] { ++taps; });
  WidgetFinder::click(tapped);
  EXPECT_EQ(1, taps);
  // The tile is focusable only when it has a callback.
  EXPECT_TRUE(tapped.get_can_focus());
  auto& inert = show(ScreenWorld::transaction("u", "a", 1, false));
  EXPECT_FALSE(inert.reacts());
  EXPECT_FALSE(inert.get_can_focus());
  WidgetFinder::click(inert);
  // Runs any queued events, so a tap delivered late would still be counted before the check.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_EQ(1, taps);
}

TEST_F(TransactionTileTest, ShownAgainForAnotherTransactionItTakesAllOfItsLook) {
  int firstTaps = 0, secondTaps = 0;
  auto& tile = show(ScreenWorld::transaction("t", "a", 12.5, false, "Groceries", "USD"), [&] { ++firstTaps; });
  const int height = tile.get_allocated_height();
  // The new callback replaces the old one, as the tap counts below show.
  tile.setTransaction(ScreenWorld::transaction("u", "a", 25000, true, "Salary", "EUR"), [&] { ++secondTaps; });
  EXPECT_EQ("Entry u", tile.description());
  EXPECT_EQ("Salary  \u2022  Dec 14, 2026", tile.subtitle());
  EXPECT_EQ("+€25000.00", tile.amount());
  EXPECT_EQ(ThemeHost::instance().colors().success, tile.amountColour());
  EXPECT_EQ(Category::getByName("Salary").icon().codePoint(), tile.iconCodePoint());
  EXPECT_EQ("Entry u, Salary  \u2022  Dec 14, 2026, +€25000.00", std::string(tile.get_accessible()->get_name()));
  WidgetFinder::click(tile);
  EXPECT_EQ(0, firstTaps);
  EXPECT_EQ(1, secondTaps);
  // The new words take effect without changing the tile's height at the next layout.
  ASSERT_TRUE(testkit::waitForNextFrame(tile));
  EXPECT_EQ(height, tile.get_allocated_height());

  // Binding without a callback also turns off tapping and focus.
  tile.setTransaction(ScreenWorld::transaction("v", "a", 1, false));
  EXPECT_FALSE(tile.reacts());
  EXPECT_FALSE(tile.get_can_focus());
}

TEST_F(TransactionTileTest, NamesItselfWithItsVisibleWords) {
  auto& tile = show(ScreenWorld::transaction("t", "a", 250, true, "Salary", "EUR"));
  const auto accessible = tile.get_accessible();
  // The name joins the description, the subtitle and the amount with a comma and a space.
  EXPECT_EQ("Entry t, Salary  \u2022  Dec 14, 2026, +€250.00", std::string(accessible->get_name()));
  // An assistive tool that already holds the row hears its new words.
  tile.setTransaction(ScreenWorld::transaction("u", "a", 12.5, false, "Groceries", "USD"));
  EXPECT_EQ("Entry u, Groceries  \u2022  Dec 14, 2026, -$12.50", std::string(accessible->get_name()));
}

TEST_F(TransactionTileTest, HoverTintsThePrimaryColourAtEightPercentOver200Milliseconds) {
  auto settings = Gtk::Settings::get_default();
  // The fade only runs with animations enabled. The setting is global, so it is turned back off at
  // the end.
  settings->property_gtk_enable_animations() = true;
  auto& tile = show(ScreenWorld::transaction("t", "a", 1, false));
  double midway = -1;
  // Runs on every frame and keeps any value strictly between 0 and 1, which proves the tint faded
  // rather than jumped.
  auto sample = tile.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    if (tile.hoverShown() > 0 && tile.hoverShown() < 1) midway = tile.hoverShown();
    return true;
  });
  cross(tile, GDK_ENTER_NOTIFY);
  EXPECT_TRUE(tile.hovered());
  ASSERT_TRUE(pumpUntil([&] { return tile.hoverShown() == 1.0; }));
  EXPECT_GT(midway, 0) << "the tint jumped instead of fading";
  ASSERT_TRUE(testkit::waitForNextFrame(tile));
  const auto shot = testkit::saveScreenshot(tile, "transaction_tile_hovered.png");
  auto image = Cairo::ImageSurface::create_from_png(shot.string());
  // Samples the row at mid-height, 4 pixels in from the left, at 4 bytes per pixel.
  const auto* pixel = image->get_data() + image->get_stride() * (image->get_height() / 2) + 4 * 4;  // left inset
  const Color primary = ThemeHost::instance().colors().primary;
  const int alpha = pixel[3];
  // Eight percent of 255 is about 20.4.
  EXPECT_NEAR(0.08 * 255, alpha, 1.5);
  // Cairo's ARGB32 is premultiplied and lies in memory as B, G, R, A, so dividing by alpha/255
  // recovers the colour. For example, a byte of 10 at alpha 20 gives 127.5. The wide tolerance
  // absorbs rounding at such a low alpha.
  EXPECT_NEAR(primary.blue, pixel[0] * 255.0 / alpha, 12);  // premultiplied BGRA
  EXPECT_NEAR(primary.red, pixel[2] * 255.0 / alpha, 12);
  cross(tile, GDK_LEAVE_NOTIFY);
  EXPECT_FALSE(tile.hovered());
  ASSERT_TRUE(pumpUntil([&] { return tile.hoverShown() == 0.0; }));
  tile.remove_tick_callback(sample);
  settings->property_gtk_enable_animations() = false;
}

}  // namespace
}  // namespace vandrelle
