/*
 * Checks the bank-linking page alone in a test screen context: its title and full-width card in
 * both themes, the back arrow's accessible name, and that a click or Return on the arrow makes
 * More the current page index.
 */
#include "app/screens/bank_link_screen.h"

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

class BankLinkScreenTest : public testkit::ScreenTest {
 protected:
  // Builds the page on the rig and shows the rig's modal host at the given width and 700 high. It
  // then marks the bank-linking index as current, so the back tests can observe a change to More.
  BankLinkScreen& show(int width = 420) {
    auto* page = Gtk::manage(new BankLinkScreen(rig_.context()));
    rig_.setPage(*page);
    showInWindow(rig_.modalHost(), width, 700);
    showPageIndex(rig_.container(), page_index::kBankLinking);
    return *page;
  }

  testkit::TestScreenContext rig_;
};

TEST_F(BankLinkScreenTest, ShowsTheTitleAndTheAvailableSoonCardAcrossTheWidth) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  BankLinkScreen& page = show();
  EXPECT_EQ("Bank Linking", WidgetFinder::labelText(page, "page_title"));
  Gtk::Widget& card = WidgetFinder::requireByName(page, "available_soon_card");
  EXPECT_EQ("Available soon", WidgetFinder::labelText(card));
  EXPECT_TRUE(card.get_style_context()->has_class("glass-card"));
  // The card may be at most 60 pixels narrower than the page. At the default width of 420, it must
  // be wider than 360.
  EXPECT_GT(card.get_allocated_width(), page.get_allocated_width() - 60) << "full width inside the page padding";
  testkit::saveScreenshot(*window_, "bank_link_screen_light.png");
  // After switching to the dark theme, the test waits for the next frame so that the second
  // screenshot shows the dark colours.
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(testkit::waitForNextFrame(page));
  testkit::saveScreenshot(*window_, "bank_link_screen_dark.png");
}

TEST_F(BankLinkScreenTest, TheBackArrowIsNamedBackAndReturnsToTheMorePage) {
  BankLinkScreen& page = show();
  Gtk::Widget& back = WidgetFinder::requireByName(page, "back_button");
  EXPECT_EQ("Back", back.get_accessible()->get_name());
  WidgetFinder::click(back);
  EXPECT_EQ(page_index::kMore, rig_.container().read(currentIndexProvider));
}

TEST_F(BankLinkScreenTest, TheBackArrowAnswersTheKeyboard) {
  BankLinkScreen& page = show();
  Gtk::Widget& back = WidgetFinder::requireByName(page, "back_button");
  // The arrow is focused first so that Return goes to it. The assertion stops the test if the
  // arrow cannot take focus.
  back.grab_focus();
  ASSERT_TRUE(back.is_focus());
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  // pumpUntil runs the main loop until the key press has been handled and the index reads More.
  EXPECT_TRUE(testkit::pumpUntil([&] { return rig_.container().read(currentIndexProvider) == page_index::kMore; }));
}

}  // namespace
}  // namespace vandrelle
