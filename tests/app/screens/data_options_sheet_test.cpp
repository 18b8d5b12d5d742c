/*
 * Drives the More page's data sheets through a shown window. The fixture builds a MoreScreen on a
 * test context, applies the light theme and shows the modal host at 420 by 860. Tests open each
 * sheet by clicking the page's own tile, and kSheets pairs each tile with the title and option
 * tiles its sheet must show. Each loop iteration dismisses the sheet and waits for the modal host
 * to empty before opening the next. One test calls showDataOptionsSheet directly with recording
 * options, and another writes PNGs of both sheets and a snack bar in light and dark themes.
 */
#include "app/screens/data/data_options_sheet.h"

#include <string>
#include <utility>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/screens/more_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// One sheet as reached from the More page: the tile label to click, the title the sheet must show,
// and its option tiles in order, where tile i is found by the widget name data_option_i.
struct SheetCase {
  std::string moreTile;
  std::string title;
  std::vector<std::pair<std::string, std::string>> tiles;  // title, subtitle
};

// Each sheet has two options. The test requires data_option_0 up to data_option_(size-1) to exist,
// but it never checks that no further tiles follow them.
const std::vector<SheetCase> kSheets = {
    {"Export CSV",
     "Export Data",
     {{"Transactions", "Export income and expenses"},
      {"Assets & Liabilities", "Export holdings and historical snapshots"}}},
    {"Import CSV",
     "Import Data",
     {{"Transactions", "Import income and expenses"},
      {"Assets & Liabilities", "Import holdings and historical snapshots"}}},
};

// The More page in a shown window, its sheets opened by its own tiles.
class DataOptionsSheetTest : public testkit::ScreenTest {
 protected:
  // The base setup runs first so rig_ and window_ are ready. The page is handed to GTK with
  // Gtk::manage and set into the rig, so page_ only borrows it.
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    page_ = Gtk::manage(new MoreScreen(rig_.context()));
    rig_.setPage(*page_);
    showInWindow(rig_.modalHost(), 420, 860);
  }

  // Clicks the More tile by its generated widget name, then requires the widget named
  // data_options_sheet inside the modal host and waits for it to come up. A failed wait is
  // recorded as a failure, but the sheet is still returned so the caller goes on.
  Gtk::Widget& openSheet(const std::string& moreTile) {
    WidgetFinder::click(WidgetFinder::requireByName(rig_.modalHost(), MoreScreen::tileName(moreTile)));
    Gtk::Widget& sheet = WidgetFinder::requireByName(rig_.modalHost(), "data_options_sheet");
    EXPECT_TRUE(testkit::waitUntilSheetIsUp(sheet, rig_.modalHost()));
    return sheet;
  }

  // Both the modal stack depth and the scrim widget must be gone, so the next iteration starts
  // from an empty host.
  bool waitUntilNoRoute() {
    return pumpUntil([&] {
      return rig_.modalHost().depth() == 0 && !WidgetFinder::findByName(rig_.modalHost(), "modal_scrim");
    });
  }

  testkit::TestScreenContext rig_;
  MoreScreen* page_ = nullptr;  // not owned
};

TEST_F(DataOptionsSheetTest, SheetsShowTheirTitleAndTwoTilesWithSubtitles) {
  for (const auto& c : kSheets) {
    Gtk::Widget& sheet = openSheet(c.moreTile);
    EXPECT_EQ(c.title, WidgetFinder::labelText(sheet, "sheet_title"));
    // These sheets carry only a title, so no subtitle widget may exist at all.
    EXPECT_EQ(nullptr, WidgetFinder::findByName(sheet, "sheet_subtitle"));
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
      Gtk::Widget& tile = WidgetFinder::requireByName(sheet, "data_option_" + std::to_string(i));
      EXPECT_EQ(c.tiles[i].first, WidgetFinder::labelText(tile, "tile_title")) << c.title;
      EXPECT_EQ(c.tiles[i].second, WidgetFinder::labelText(tile, "tile_subtitle")) << c.title;
    }
    // The sheet is closed and fully removed before the next case. Otherwise the next openSheet
    // could find this sheet by name.
    rig_.modalHost().dismissTop();
    ASSERT_TRUE(waitUntilNoRoute());
  }
}

TEST_F(DataOptionsSheetTest, TapClosesTheSheetThenStartsTheOptionOverThePage) {
  std::vector<std::string> started;
  // The value 99 means the option never ran, since the expected depth is 0.
  std::size_t depthAtStart = 99;
  const auto option = [&](const std::string& name) {
    // Each option records its name and the modal depth at the moment its action runs. The name is
    // captured by value so that each closure keeps its own.
    return DataOption{0xE8B0, name, name + " subtitle", [&, name] {
                        started.push_back(name);
                        depthAtStart = rig_.modalHost().depth();
                      }};
  };
  showDataOptionsSheet(rig_.modalHost(), "Export Data", option("first"), option("second"));
  Gtk::Widget& sheet = WidgetFinder::requireByName(rig_.modalHost(), "data_options_sheet");
  ASSERT_TRUE(testkit::waitUntilSheetIsUp(sheet, rig_.modalHost()));
  // data_option_1 is the second option, so only "second" may start.
  WidgetFinder::click(WidgetFinder::requireByName(sheet, "data_option_1"));
  ASSERT_TRUE(pumpUntil([&] { return !started.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"second"}, started);
  EXPECT_EQ(0u, depthAtStart) << "the sheet has gone when the option starts";

  // A second sheet is opened and dismissed without any tap, so started must stay at its one entry.
  showDataOptionsSheet(rig_.modalHost(), "Export Data", option("first"), option("second"));
  rig_.modalHost().dismissTop();
  ASSERT_TRUE(waitUntilNoRoute());
  EXPECT_EQ(1u, started.size()) << "a dismissed sheet starts nothing";
}

// Screenshots of both sheets and of a closing message, in both themes, kept in
// test-artifacts/ for a person to look at.
TEST_F(DataOptionsSheetTest, Screenshots) {
  // Each theme is applied before its sheets are opened so that the screenshots show it. File names
  // combine the tile's widget name with the theme name.
  for (const auto& [theme, name] : {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    for (const auto& c : kSheets) {
      openSheet(c.moreTile);
      testkit::saveScreenshot(*window_, "data_sheet_" + MoreScreen::tileName(c.moreTile) + "_" + name + ".png");
      rig_.modalHost().dismissTop();
      ASSERT_TRUE(waitUntilNoRoute());
    }
    // A sample snack bar is shown and waited for until it is on screen and fully revealed. It is
    // captured, then dismissed so the next theme starts with no bar.
    rig_.snackBarHost().show(SnackBar{.message = "Exported 12 transactions successfully!",
                                      .style = SnackBarStyle::floating,
                                      .tone = SnackBarTone::done});
    Gtk::Widget& bar = WidgetFinder::requireByName(rig_.modalHost(), "snack_bar");
    ASSERT_TRUE(testkit::waitUntilOnScreen(bar));
    ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().get_child_revealed(); }));
    testkit::saveScreenshot(*window_, std::string("data_snack_bar_") + name + ".png");
    rig_.snackBarHost().dismissCurrent();
  }
}

}  // namespace
}  // namespace vandrelle
