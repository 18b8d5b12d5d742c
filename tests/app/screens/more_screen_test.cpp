/*
 * Tests the More page: its title, section captions and tiles in a fixed top-to-bottom order, and
 * that each tile navigates, opens a sheet or shows a notice as its table row says. It also covers
 * keyboard focus with Enter, and the content layout in wide and narrow windows. kTiles is the
 * single source for titles, subtitles and expected effects. The fixture builds the page in a test
 * rig, shows it through the rig's modal host and reads the current page index from the rig's
 * provider container. Several tests save screenshots in the light and dark themes.
 */
#include "app/screens/more_screen.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// One row of kTiles: what the tile shows and what pressing it should lead to. A tile with neither
// pageIndex nor sheetOpen is expected to stay on the More page without a sheet.
struct TileCase {
  std::string title;
  std::string subtitle;
  std::optional<int> pageIndex;         // the page it shows, if it sets the index
  std::optional<std::string> sheetOpen;  // the title of the sheet it opens above, if any
  bool asksForAFile = false;  // starts a backup or restore (tested with the data flows)
};

// Top to bottom, as the page lists them.
const std::vector<TileCase> kTiles = {
    {"Bank Linking", "Available soon", std::nullopt, std::nullopt},
    {"Recurring", "Automatic monthly entries", page_index::kRecurring, std::nullopt},
    {"Categories", "Manage budget and income categories", page_index::kCategories, std::nullopt},
    {"Asset Classes", "Manage custom classes and types", page_index::kAssetClasses, std::nullopt},
    {"Import CSV", "Upload external transactions", std::nullopt, "Import Data"},
    {"Export CSV", "Download all your data", std::nullopt, "Export Data"},
    {"Backup Data", "Export system JSON backup", std::nullopt, std::nullopt, true},
    {"Load Data", "Restore from a JSON backup", std::nullopt, std::nullopt, true},
    {"Settings", "App preferences & profile", page_index::kSettings, std::nullopt},
};

class MoreScreenTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The theme host is one shared instance, so a test that switched to dark would otherwise leave
    // the next test dark. Every test starts light.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }

  // The page is managed, so the rig's widget tree owns it. The window is shown at 420 by 860
  // unless a test asks for another size.
  MoreScreen& show(int width = 420, int height = 860) {
    auto* page = Gtk::manage(new MoreScreen(rig_.context()));
    rig_.setPage(*page);
    showInWindow(rig_.modalHost(), width, height);
    return *page;
  }

  Gtk::Widget& tile(const std::string& title) {
    return WidgetFinder::requireByName(rig_.modalHost(), MoreScreen::tileName(title));
  }

  // Scrolls the page so that the tile is on screen, for a real click on it.
  Gtk::Widget& visibleTile(MoreScreen& page, const std::string& title) {
    Gtk::Widget& row = tile(title);
    int x = 0, y = 0;
    // y is the tile's top within the scrolled child, which is the coordinate the vertical
    // adjustment measures.
    row.translate_coordinates(*page.get_child(), 0, 0, x, y);
    auto adjustment = page.get_vadjustment();
    // Clamped to the furthest the page can scroll. With upper 1200 and page size 640, a tile at y
    // 900 scrolls only to 560.
    adjustment->set_value(std::min<double>(y, adjustment->get_upper() - adjustment->get_page_size()));
    // The click lands where the tile is drawn, so a frame must pass after scrolling.
    EXPECT_TRUE(testkit::waitForNextFrame(page));
    return row;
  }

  int pageIndex() { return rig_.container().read(currentIndexProvider); }

  testkit::TestScreenContext rig_;
};

TEST_F(MoreScreenTest, ShowsTheTitleTheFourCaptionsAndEveryTileInOrder) {
  MoreScreen& page = show();
  EXPECT_EQ("More", WidgetFinder::labelText(page, "page_title"));
  for (const char* caption : {"CONNECTIVITY", "MANAGEMENT", "DATA", "PREFERENCES"})
    EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(page, caption)) << caption;
  // Starts below any real coordinate so the first tile passes. Each later tile must lie strictly
  // lower than the one before.
  int previousY = -1;
  for (const auto& c : kTiles) {
    Gtk::Widget& row = tile(c.title);
    EXPECT_EQ(c.title, WidgetFinder::labelText(row, "tile_title")) << c.title;
    EXPECT_EQ(c.subtitle, WidgetFinder::labelText(row, "tile_subtitle")) << c.title;
    EXPECT_NE(nullptr, WidgetFinder::findByName(row, "tile_chevron")) << c.title;
    // The accessible name must equal the visible title.
    EXPECT_EQ(c.title, row.get_accessible()->get_name()) << c.title;
    int x = 0, y = 0;
    ASSERT_TRUE(row.translate_coordinates(page, 0, 0, x, y));
    EXPECT_GT(y, previousY) << c.title << " comes after the tile above it";
    previousY = y;
  }
}

TEST_F(MoreScreenTest, EachTileLeadsWhereItSays) {
  MoreScreen& page = show();
  for (const auto& c : kTiles) {
    // Backup and restore ask for a file and are left to the data-flow tests.
    if (c.asksForAFile) continue;
    // A previous tile may have moved to another page, so each pass returns to More before
    // clicking.
    showPageIndex(rig_.container(), page_index::kMore);
    WidgetFinder::click(visibleTile(page, c.title));
    if (c.pageIndex) {
      EXPECT_EQ(*c.pageIndex, pageIndex()) << c.title;
    } else {
      EXPECT_EQ(page_index::kMore, pageIndex()) << c.title;
    }
    if (c.sheetOpen) {
      ASSERT_EQ(1u, rig_.modalHost().depth()) << c.title;
      EXPECT_EQ(*c.sheetOpen, WidgetFinder::labelText(*rig_.modalHost().topContent(), "sheet_title"));
      EXPECT_TRUE(rig_.modalHost().dismissTop()) << c.title;
      // Waiting for the scrim to go, as well as for the depth to reach zero, keeps it from
      // catching the next tile's click.
      EXPECT_TRUE(pumpUntil([&] {
        return rig_.modalHost().depth() == 0 && !WidgetFinder::findByName(rig_.modalHost(), "modal_scrim");
      })) << c.title << ": the sheet has gone";
    } else {
      EXPECT_EQ(0u, rig_.modalHost().depth()) << c.title;
    }
    rig_.snackBarHost().dismissCurrent();  // it would cover the lowest tiles
  }
}

TEST_F(MoreScreenTest, BankLinkingShowsTheNoticeForFourSecondsAndStaysOnThePage) {
  show();
  showPageIndex(rig_.container(), page_index::kMore);
  WidgetFinder::click(tile("Bank Linking"));
  // Bank linking has no page or sheet. Its only effect is the snack bar notice, checked for its
  // text and its four-second duration.
  ASSERT_TRUE(rig_.snackBarHost().current().has_value());
  EXPECT_EQ("Bank linking is available soon.", rig_.snackBarHost().current()->message);
  EXPECT_EQ(std::chrono::milliseconds(4000), rig_.snackBarHost().current()->duration);
  EXPECT_EQ(page_index::kMore, pageIndex());
}

TEST_F(MoreScreenTest, TabReachesTheTilesAndEnterActivatesTheFocusedOne) {
  show();
  showPageIndex(rig_.container(), page_index::kMore);
  Gtk::Widget& recurring = tile("Recurring");
  // Focus starts on Recurring, so one Tab must reach Categories, the next tile in the list.
  recurring.grab_focus();
  ASSERT_TRUE(recurring.is_focus());
  WidgetFinder::pressKey(*window_, GDK_KEY_Tab);
  EXPECT_TRUE(pumpUntil([&] { return tile("Categories").is_focus(); }));
  // The screenshot needs the focused state drawn, so a frame is awaited first.
  ASSERT_TRUE(testkit::waitForNextFrame(tile("Categories")));
  testkit::saveScreenshot(*window_, "more_screen_keyboard_focus_light.png");
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  // Return on the focused tile must do what a click does: show the categories page.
  EXPECT_TRUE(pumpUntil([&] { return pageIndex() == page_index::kCategories; }));
}

TEST_F(MoreScreenTest, ContentIsAtMost800WideAndCentredOnAWideWindow) {
  MoreScreen& page = show(1400, 900);
  Gtk::Widget& content = *dynamic_cast<Gtk::Bin&>(WidgetFinder::requireByName(page, "more_content")).get_child();
  // At 1400 wide the content is capped at kMaxWidth rather than filling the window.
  EXPECT_EQ(MoreScreen::kMaxWidth, content.get_allocated_width());
  int x = 0, y = 0;
  ASSERT_TRUE(content.translate_coordinates(page, 0, 0, x, y));
  // Centred to within one pixel of rounding: a 1400 page and 800 content give x of about 300.
  EXPECT_NEAR((page.get_allocated_width() - MoreScreen::kMaxWidth) / 2, x, 1);
  EXPECT_LT(y, 40) << "aligned to the top";
  testkit::saveScreenshot(*window_, "more_screen_wide_light.png");
  // The same layout is then shot in the dark theme after one redraw.
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(testkit::waitForNextFrame(page));
  testkit::saveScreenshot(*window_, "more_screen_wide_dark.png");
}

TEST_F(MoreScreenTest, FillsANarrowWindowAndScrollsToItsLastTile) {
  MoreScreen& page = show(360, 640);
  Gtk::Widget& content = *dynamic_cast<Gtk::Bin&>(WidgetFinder::requireByName(page, "more_content")).get_child();
  // Narrower than kMaxWidth, the content takes the page's whole width.
  EXPECT_EQ(page.get_allocated_width(), content.get_allocated_width());
  testkit::saveScreenshot(*window_, "more_screen_narrow_light.png");
  auto adjustment = page.get_vadjustment();
  EXPECT_GT(adjustment->get_upper(), adjustment->get_page_size()) << "the page scrolls";
  // Scrolls to the very bottom, so the last tile, Settings, must be showing.
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(testkit::waitForNextFrame(page));
  EXPECT_TRUE(WidgetFinder::isShowing(tile("Settings")));
  testkit::saveScreenshot(*window_, "more_screen_narrow_scrolled_dark.png");
}

}  // namespace
}  // namespace vandrelle
