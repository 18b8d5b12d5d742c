/*
 * Tests the app shell, which shows one page at a time in a page stack, follows the page index held
 * in the provider container, and lights the matching item of a four-item bottom bar. The fixture
 * builds a shell whose background work only appends a label to started_, puts it in the context's
 * page slot and shows the modal host in a window. setIndex changes the index through showPageIndex
 * and then waits until the stack holds a single child, which is when the cross-fade has ended.
 * Tests then read the shown page, the lit item and the index, or click, press Escape and save
 * screenshots.
 */
#include "app/shell/app_shell.h"

#include <gtkmm/adjustment.h>

#include <string>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/more_screen.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

class AppShellTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Some tests here switch the shared theme host to dark, so each test applies the light theme
    // again to start from the same look.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }

  // A shell whose background work is recorded in `started_`.
  AppShell& show(int width = 420, int height = 860) {
    // Gtk::manage hands the shell to the container it is added to, which destroys it along with
    // itself; shell_ only points at it.
    shell_ = Gtk::manage(new AppShell(rig_.context(), recordingWork()));
    rig_.setPage(*shell_);
    showInWindow(rig_.modalHost(), width, height);
    return *shell_;
  }

  ShellBackgroundWork recordingWork() {
    // The first callback takes nothing and the second receives the shell; started_ records which
    // of them ran and in what order.
    return {[this] { started_.push_back("sync loop"); },
            [this](AppShell&) { started_.push_back("update check"); }};
  }

  // Sets the index and waits until the cross-fade is over.
  void setIndex(int index) {
    // During the cross-fade the stack holds both the old and the new page, so one child means the
    // switch is over; the second wait ensures the new page is drawn before it is read.
    showPageIndex(rig_.container(), index);
    ASSERT_TRUE(pumpUntil([&] { return shell_->pageStack().get_children().size() == 1; }));
    ASSERT_TRUE(testkit::waitUntilOnScreen(*shownPage()));
  }
  // Reads the index straight from the container, so a test sees where a click or Escape led
  // without waiting for the page switch.
  int index() { return rig_.container().read(currentIndexProvider); }

  Gtk::Widget* shownPage() { return shell_->pageStack().get_visible_child(); }
  std::string shownPageName() { return shell_->pageStack().get_visible_child_name(); }
  int highlighted() { return shell_->scaffold().selectedIndex(); }
  Gtk::Widget& navItem(int item) { return WidgetFinder::requireByName(*shell_, "nav_item_" + std::to_string(item)); }

  // The recurring page reads the ledger: the store opens in a temporary
  // data home, never the user's.
  testkit::TempDataHome home_;
  // Declared after home_, so the temporary data home exists before the context is constructed.
  testkit::TestScreenContext rig_;
  AppShell* shell_ = nullptr;
  std::vector<std::string> started_;
};

TEST_F(AppShellTest, StartsOnTheHomePageWithHomeHighlighted) {
  AppShell& shell = show();
  EXPECT_EQ("page_0", shownPageName());
  EXPECT_NE(nullptr, WidgetFinder::findByName(*shownPage(), "home_screen"));
  EXPECT_EQ(0, highlighted());
  EXPECT_TRUE(navItem(0).get_style_context()->has_class("selected"));
  // The snack bar host's bottom margin equals the bar's height, keeping notices above the bar.
  EXPECT_EQ(ResponsiveScaffold::kBarHeight, rig_.snackBarHost().get_margin_bottom())
      << "snack bars stay clear of the bar";
  testkit::saveScreenshot(shell, "app_shell_home_light.png");
}

TEST_F(AppShellTest, HighlightsTheBarItemOfEveryPageAndShowsItsPage) {
  struct Case {
    int index;
    int item;
    const char* title;  // the page's title, or null for an empty page, the home dashboard and a page
                        // without one (no account selected)
  };
  // Indices 0 to 12 with the bar item each must light: 0, 3 and 5 light Home, 1 and 2 their own
  // items, and 4 and every index from 6 up light item 3.
  const Case cases[] = {
      {0, 0, nullptr},     {1, 1, "Budgeting"},  {2, 2, "Net Worth"},  {3, 0, nullptr},
      {4, 3, "More"},      {5, 0, nullptr},      {6, 3, nullptr},      {7, 3, "Settings"},
      {8, 3, nullptr},     {9, 3, "Recurring Transactions"},  {10, 3, "Bank Linking"}, {11, 3, "Categories"},
      {12, 3, "Asset Classes"},
  };
  show();
  for (const auto& c : cases) {
    setIndex(c.index);
    EXPECT_EQ("page_" + std::to_string(c.index), shownPageName()) << c.index;
    EXPECT_EQ(c.item, highlighted()) << c.index;
    // All four items are checked, so exactly the expected one carries the selected class and none
    // stays lit from the page before.
    for (int item = 0; item < 4; ++item)
      EXPECT_EQ(item == c.item, navItem(item).get_style_context()->has_class("selected")) << c.index << " " << item;
    // The home dashboard has no page_title label, so it is recognised by its home_screen widget.
    if (c.index == page_index::kHome) {
      EXPECT_NE(nullptr, WidgetFinder::findByName(*shownPage(), "home_screen"));
    } else if (c.title) {
      EXPECT_EQ(c.title, WidgetFinder::labelText(*shownPage(), "page_title")) << c.index;
    } else {
      EXPECT_EQ(nullptr, WidgetFinder::findByName(*shownPage(), "page_title")) << c.index << " is empty";
    }
  }
}

TEST_F(AppShellTest, EachBarItemShowsItsPageAndIsNamedByItsLabel) {
  // Item labels with the index each click leads to: the fourth item leads to 4, the others to
  // their own position.
  const std::vector<std::pair<const char*, int>> items = {{"Home", 0}, {"Budgeting", 1}, {"Net Worth", 2}, {"More", 4}};
  show();
  // Settings already lights item 3, so the first click, on item 3, goes from an inner page to the
  // More page itself.
  setIndex(page_index::kSettings);
  for (int item = 3; item >= 0; --item) {
    EXPECT_EQ(items[item].first, navItem(item).get_accessible()->get_name());
    WidgetFinder::click(navItem(item));
    EXPECT_EQ(items[item].second, index()) << items[item].first;
    EXPECT_EQ(item, highlighted()) << items[item].first;
  }
}

TEST_F(AppShellTest, SelectingTheItemAlreadyShownKeepsThePage) {
  show();
  setIndex(page_index::kMore);
  Gtk::Widget* page = shownPage();
  WidgetFinder::click(navItem(3));
  // Lets any switch the click queued run before the page is compared.
  testkit::pumpPending();
  EXPECT_EQ(page, shownPage());
  // One child means no cross-fade started; a rebuilt page would have left two in the stack for a
  // while.
  EXPECT_EQ(1u, shell_->pageStack().get_children().size());
}

TEST_F(AppShellTest, APageIsBuiltAfreshSoItsOwnStateIsGoneAfterSwitchingAwayAndBack) {
  // A height of 600 makes the More page's content longer than its view, so it can scroll.
  show(420, 600);
  setIndex(page_index::kMore);
  auto* more = dynamic_cast<MoreScreen*>(shownPage());
  ASSERT_NE(nullptr, more);
  auto scroll = more->get_vadjustment();
  scroll->set_value(scroll->get_upper());
  ASSERT_GT(scroll->get_value(), 0);
  setIndex(page_index::kHome);
  setIndex(page_index::kMore);
  auto* again = dynamic_cast<MoreScreen*>(shownPage());
  ASSERT_NE(nullptr, again);
  ASSERT_TRUE(testkit::waitUntilOnScreen(*again));
  // The new MoreScreen starts at the top, which shows the page was built again rather than kept.
  EXPECT_EQ(0, again->get_vadjustment()->get_value());
}

TEST_F(AppShellTest, CrossFadesOver300MillisecondsAndThenDropsTheOldPage) {
  show();
  EXPECT_EQ(AppShell::kCrossFadeMs, shell_->pageStack().get_transition_duration());
  EXPECT_EQ(Gtk::STACK_TRANSITION_TYPE_CROSSFADE, shell_->pageStack().get_transition_type());
  setIndex(page_index::kBudgeting);
  EXPECT_TRUE(pumpUntil([&] { return shell_->pageStack().get_children().size() == 1; }));
  EXPECT_EQ("page_1", shownPageName());
}

// A page left behind is destroyed, so it watches and draws nothing more.
TEST_F(AppShellTest, EveryPageItLeavesIsDestroyed) {
  show();
  for (int next : {page_index::kBudgeting, page_index::kNetWorth, page_index::kMore, page_index::kSettings,
                   page_index::kHome}) {
    const std::string left = shownPageName();
    // The watch is set before the switch, since afterwards the left page may no longer exist.
    testkit::DestructionWatch leftWatch(*shownPage());
    setIndex(next);
    // Destruction can follow the switch by some main-loop turns, so it is waited for.
    EXPECT_TRUE(pumpUntil([&] { return leftWatch.destroyed(); })) << left << " left for page " << next;
  }
}

TEST_F(AppShellTest, BackArrowsAndEscapeLeadBackFromTheInnerPages) {
  const std::vector<std::pair<int, int>> cases = {
      {page_index::kSettings, page_index::kMore},   {page_index::kRecurring, page_index::kMore},
      {page_index::kBankLinking, page_index::kMore}, {page_index::kCategories, page_index::kMore},
      {page_index::kAssetClasses, page_index::kMore},
  };
  show();
  // Each inner page is left twice, once by its back arrow and once, after returning, by Escape.
  for (const auto& [from, to] : cases) {
    setIndex(from);
    Gtk::Widget& back = WidgetFinder::requireByName(*shownPage(), "back_button");
    ASSERT_TRUE(testkit::waitUntilOnScreen(back));
    WidgetFinder::click(back);
    EXPECT_EQ(to, index()) << "back arrow of page " << from;
    setIndex(from);
    // Escape goes to the window, not to the page.
    WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
    EXPECT_EQ(to, index()) << "Escape on page " << from;
  }
  setIndex(page_index::kHome);
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(page_index::kHome, index()) << "the home page has nowhere to go back to";
}

// Without a selected account the account page shows no header, but Escape
// still leads where its back arrow would.
TEST_F(AppShellTest, EscapeLeadsFromTheAccountPageToTheNetWorthPage) {
  show();
  setIndex(page_index::kAccountDetail);
  EXPECT_EQ("No account selected", WidgetFinder::labelText(*shownPage(), "account_message"));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(page_index::kNetWorth, index());
}

TEST_F(AppShellTest, EscapeClosesARouteAboveTheShellBeforeItLeavesThePage) {
  show();
  setIndex(page_index::kRecurring);
  rig_.modalHost().push(ModalKind::dialog, *Gtk::manage(new Gtk::Label("dialog")), [] {});
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  // One Escape closes only the dialog: depth drops to 0 and the page stays Recurring.
  EXPECT_EQ(0u, rig_.modalHost().depth());
  EXPECT_EQ(page_index::kRecurring, index());
}

TEST_F(AppShellTest, TheBankLinkingTileShowsTheNoticeAndLeavesTheIndex) {
  show();
  setIndex(page_index::kMore);
  WidgetFinder::click(WidgetFinder::requireByName(*shownPage(), MoreScreen::tileName("Bank Linking")));
  ASSERT_TRUE(rig_.snackBarHost().current().has_value());
  EXPECT_EQ("Bank linking is available soon.", rig_.snackBarHost().current()->message);
  // The tile only shows a notice; the index stays on More although a bank linking page exists.
  EXPECT_EQ(page_index::kMore, index());
  ASSERT_TRUE(testkit::waitUntilOnScreen(rig_.snackBarHost()));
  // The screenshot waits until the snack bar has fully slid into view.
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().get_child_revealed(); }));
  testkit::saveScreenshot(rig_.modalHost(), "app_shell_more_notice_light.png");
}

TEST_F(AppShellTest, AfterItsFirstFrameStartsTheSyncLoopThenTheUpdateCheckOnce) {
  show();
  // Both callbacks have run once the first frame is drawn, the sync loop first.
  ASSERT_TRUE(pumpUntil([&] { return started_.size() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"sync loop", "update check"}), started_);
  setIndex(page_index::kMore);
  ASSERT_TRUE(testkit::waitForNextFrame(*shell_));
  testkit::pumpPending();
  EXPECT_EQ(2u, started_.size()) << "later frames start nothing";
}

TEST_F(AppShellTest, ANewShellShowsTheLastPageAndStartsItsBackgroundWorkAgain) {
  show();
  ASSERT_TRUE(pumpUntil([&] { return started_.size() == 2; }));
  setIndex(page_index::kNetWorth);
  shell_ = Gtk::manage(new AppShell(rig_.context(), recordingWork()));
  rig_.setPage(*shell_);
  // The index lives in the container, not in the shell, so the new shell opens on Net Worth
  // (page_2) at once.
  EXPECT_EQ("page_2", shownPageName());
  // The new shell runs its own background work again, making four entries.
  ASSERT_TRUE(pumpUntil([&] { return started_.size() == 4; }));
  EXPECT_EQ((std::vector<std::string>{"sync loop", "update check", "sync loop", "update check"}), started_);
}

// The home page built ahead while another page shows is what the next switch
// home shows: a new page, the one left before gone, drawn as any other.
TEST_F(AppShellTest, TheHomePageBuiltAheadIsTheNewPageTheNextSwitchHomeShows) {
  show(1280, 720);
  for (const auto& [theme, suffix] : {std::pair{&AppTheme::lightTheme(), "light"}, std::pair{&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    testkit::DestructionWatch leftHome(*shownPage());
    setIndex(page_index::kBudgeting);
    // Right after leaving Home no spare home page exists; it is built later while Budgeting shows.
    EXPECT_FALSE(shell_->homeBuiltAhead());
    ASSERT_TRUE(pumpUntil([&] { return shell_->homeBuiltAhead(); }));
    setIndex(page_index::kHome);
    // Switching home uses up the page built ahead, so none waits afterwards, and the home left
    // before is gone.
    EXPECT_FALSE(shell_->homeBuiltAhead());
    EXPECT_TRUE(leftHome.destroyed());
    ASSERT_NE(nullptr, dynamic_cast<HomeScreen*>(shownPage()));
    ASSERT_TRUE(testkit::waitForNextFrame(*shell_));
    testkit::saveScreenshot(*window_, std::string("app_shell_home_built_ahead_") + suffix + ".png");
  }
}

TEST_F(AppShellTest, ScreenshotsOfTheShellPagesInBothThemes) {
  for (const auto& [theme, suffix] : {std::pair{&AppTheme::lightTheme(), "light"}, std::pair{&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    window_ = std::make_unique<Gtk::Window>();
    shell_ = Gtk::manage(new AppShell(rig_.context(), {}));
    rig_.setPage(*shell_);
    window_->set_default_size(1280, 720);
    window_->add(rig_.modalHost());
    window_->show_all();
    ASSERT_TRUE(testkit::waitUntilOnScreen(*shell_));
    for (int page : {page_index::kHome, page_index::kMore, page_index::kBankLinking, page_index::kRecurring}) {
      setIndex(page);
      ASSERT_TRUE(pumpUntil([&] { return shell_->pageStack().get_children().size() == 1; }));
      ASSERT_TRUE(testkit::waitForNextFrame(*shell_));
      testkit::saveScreenshot(*window_, "app_shell_wide_page_" + std::to_string(page) + "_" + suffix + ".png");
    }
    // Takes the modal host out of this window so the next theme's window can hold it.
    window_->remove();
    // Resets the index so the next theme's shell opens on Home.
    showPageIndex(rig_.container(), page_index::kHome);
  }
}

}  // namespace
}  // namespace vandrelle
