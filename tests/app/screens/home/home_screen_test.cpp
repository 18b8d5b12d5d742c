/*
 * Checks the whole home screen end to end. It shows the welcome page when no account exists and
 * the dashboard otherwise, even while the accounts load, and switches between them as accounts
 * come and go. It refreshes once on F5 or a pull past the top, rebuilds only the card whose data
 * changed, and routes its shortcut cards. Each test seeds data through HomeTest, shows a
 * HomeScreen and pumps the main loop until a condition holds, then asserts.
 */
#include "app/screens/home/home_screen.h"

#include <algorithm>

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gdk/gdkkeysyms.h>

#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/home/accounts_carousel.h"
#include "app/screens/home/budget_progress_preview.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/header_section.h"
#include "app/screens/home/recent_transactions_list.h"
#include "app/screens/home/savings_goals_preview.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class HomeScreenTest : public HomeTest {};

TEST_F(HomeScreenTest, WithoutAccountsOnlyTheWelcomePageShowsAndItsButtonOpensNetWorth) {
  // Every other table gets a row, then the accounts are deleted by raw SQL. This shows that the
  // welcome page depends only on there being no accounts.
  seedBudget("b", "Groceries", 400);
  seedGoal("g", "Car", 10, 100);
  world_.seedAccount(ScreenWorld::account("a"));
  seedSpending("t", "Groceries", 20);
  runSql("DELETE FROM accounts");  // the transaction stays
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return home.showsWelcome(); }));
  // Flushes what remains pending, so the absent sections are checked in a settled state rather
  // than mid-build.
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(nullptr, WidgetFinder::findByName(home, "header_section"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(home, "budget_progress_preview"));
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(home, "Welcome to Vandrelle!"));
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(home, "Start by adding an account to track your wealth."));
  auto& add = WidgetFinder::requireByName(home, "add_account_button");
  EXPECT_EQ("Add Account", std::string(add.get_accessible()->get_name()));
  ASSERT_TRUE(WidgetFinder::activate(add));
  EXPECT_EQ(page_index::kNetWorth, pageIndex());
  EXPECT_EQ(0, world_.modalHost().depth()) << "the button opens no sheet itself";
}

TEST_F(HomeScreenTest, WhileTheAccountsLoadTheDashboardShowsWithTheHeadersSpinner) {
  world_.seedAccount(ScreenWorld::account("a"));
  // The screen is built but not shown, and no loop runs before the checks, so the accounts are
  // still loading. The dashboard, not the welcome page, is the loading state.
  HomeScreen home(world_.context());
  EXPECT_FALSE(home.showsWelcome());
  ASSERT_NE(nullptr, home.header());
  EXPECT_EQ("spinner", home.header()->panelShown());
  int width = 0, height = 0;
  // The fixed height sits on the spinner's parent, so the header keeps the same height while it
  // waits.
  WidgetFinder::requireByName(home, "composition_spinner").get_parent()->get_size_request(width, height);
  EXPECT_EQ(HeaderSection::kSpinnerHeight, height);
  ASSERT_TRUE(pumpUntil([&] { return home.header()->panelShown() == "chart"; }));
}

// The welcome page's piggy bank is an outline: its lines cover a small part
// of the square they span, where the filled glyph covers three quarters.
TEST_F(HomeScreenTest, TheWelcomePiggyBankIsAnOutline) {
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return home.showsWelcome(); }));
  auto& icon = WidgetFinder::requireByName(home, "welcome_icon");
  ASSERT_TRUE(waitForNextFrame(icon));
  const int width = icon.get_allocated_width();
  const int height = icon.get_allocated_height();
  // The icon is drawn into an offscreen ARGB32 surface, so its pixels can be counted directly.
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(image);
  gtk_widget_draw(icon.gobj(), cr->cobj());
  image->flush();
  // Over the square the drawn ink spans.
  int inked = 0, left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    // The stride is the byte length of one surface row and can exceed width times 4.
    const auto* row = image->get_data() + y * image->get_stride();
    for (int x = 0; x < width; ++x) {
      // Byte 3 of each 4-byte pixel is read as alpha. Anything at or under 128 counts as
      // background.
      if (row[x * 4 + 3] <= 128) continue;  // alpha: drawn over nothing
      ++inked;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(inked, 0) << "the icon is drawn";
  // For example, 500 inked pixels in a 40×40 box give 500/1600 ≈ 0.31 and pass. A filled glyph at
  // three quarters gives about 0.75 and fails.
  const double share = static_cast<double>(inked) / ((right - left + 1) * (bottom - top + 1));
  EXPECT_LT(share, 0.5) << "inked share " << share;
}

TEST_F(HomeScreenTest, TheLastAccountGoneBringsTheWelcomePageAndANewOneTheDashboard) {
  world_.seedAccount(ScreenWorld::account("a"));
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return home.header() && home.header()->panelShown() == "chart"; }));
  // Removes the only account, so the accounts list becomes empty.
  pumpWait(DatabaseService::deleteAccount("a"));
  ASSERT_TRUE(pumpUntil([&] { return home.showsWelcome(); }));
  EXPECT_EQ(nullptr, home.header());
  world_.seedAccount(ScreenWorld::account("b"));
  ASSERT_TRUE(pumpUntil([&] { return !home.showsWelcome(); }));
  EXPECT_NE(nullptr, home.header());
}

TEST_F(HomeScreenTest, F5AndAPullPastTheTopRefreshOnceForSixHundredMilliseconds) {
  world_.seedAccount(ScreenWorld::account("a"));
  auto& home = showHome();
  auto& indicator = dynamic_cast<Gtk::Revealer&>(WidgetFinder::requireByName(home, "refresh_indicator"));
  EXPECT_FALSE(indicator.get_reveal_child());
  // Invalidations are counted relative to this point, because loads during startup may already
  // have been counted.
  const int before = invalidations();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_F5);
  ASSERT_TRUE(pumpUntil([&] { return home.refreshing(); }));
  // A second F5 while the first refresh runs must not start another one.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_F5);
  EXPECT_TRUE(indicator.get_reveal_child());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(pumpUntil([&] { return !home.refreshing(); }));
  // The refresh lasts at least kRefreshTime. The 50 ms allowance absorbs timer and pump jitter.
  EXPECT_GE(std::chrono::steady_clock::now() - started, HomeScreen::kRefreshTime - std::chrono::milliseconds(50));
  EXPECT_FALSE(indicator.get_reveal_child());
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(before + 1, invalidations()) << "a refresh asked for during one is the same refresh";

  // The signal handler runs synchronously, so refreshing() can be checked right after each emit.
  g_signal_emit_by_name(home.scroller()->gobj(), "edge-overshot", GTK_POS_BOTTOM);
  EXPECT_FALSE(home.refreshing()) << "only a pull past the top refreshes";
  g_signal_emit_by_name(home.scroller()->gobj(), "edge-overshot", GTK_POS_TOP);
  EXPECT_TRUE(home.refreshing());
  ASSERT_TRUE(pumpUntil([&] { return !home.refreshing(); }));
  EXPECT_EQ(before + 2, invalidations());
}

TEST_F(HomeScreenTest, ANewBudgetRebuildsOnlyTheBudgetsCard) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedBudget("b1", "Groceries", 400);
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findAllByName(home, "budget_row").size() == 1; }));
  ASSERT_TRUE(pumpUntil([&] { return home.header()->panelShown() == "chart"; }));
  // Every value a section shows has arrived, so a later build can only come from the new budget.
  auto& container = world_.container();
  // Waits for every provider the sections read, so any later build can't be a late first value
  // arriving.
  ASSERT_TRUE(pumpUntil([&] {
    return container.read(monthlyCashFlowProvider).hasValue() && container.read(incomeByCategoryProvider).hasValue() &&
           container.read(spendingByCategoryProvider).hasValue() &&
           container.read(investmentHoldingsProvider).hasValue() &&
           container.read(recentTransactionsProvider).hasValue() && container.read(savingsGoalsProvider).hasValue() &&
           container.read(exchangeRatesProvider(container.read(baseCurrencyProvider))).hasValue();
  }));
  ASSERT_TRUE(pumpPending());
  // Build counts are recorded for every section except budgets, the one expected to change.
  const std::vector<HomeSection*> sections = {home.header(), home.goals(),  home.accounts(),
                                              home.charts(), home.recent()};
  std::vector<int> builds;
  for (auto* section : sections) builds.push_back(section->builds());
  const int budgetBuilds = home.budgets()->builds();
  seedBudget("b2", "Travel", 900);
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findAllByName(home, "budget_row").size() == 2; }));
  ASSERT_TRUE(pumpPending());
  // Exactly one extra build: the new budget rebuilds its card once, not repeatedly.
  EXPECT_EQ(budgetBuilds + 1, home.budgets()->builds());
  for (std::size_t i = 0; i < sections.size(); ++i)
    EXPECT_EQ(builds[i], sections[i]->builds()) << sections[i]->get_name();
}

TEST_F(HomeScreenTest, ShortcutCardsLeadToBudgetingAndNetWorth) {
  world_.seedAccount(ScreenWorld::account("a"));
  auto& home = showHome();
  const struct {
    const char* name;
    const char* accessible;
    int page;
  } kCases[] = {{"shortcut_budgeting", "Budgeting, See budgets & cashflow", page_index::kBudgeting},
                {"shortcut_net_worth", "Net Worth, Accounts & investments", page_index::kNetWorth}};
  for (const auto& c : kCases) {
    // Each case starts from the home page, so the page change can only come from that card.
    showPageIndex(world_.container(), page_index::kHome);
    auto& card = WidgetFinder::requireByName(home, c.name);
    EXPECT_EQ(c.accessible, std::string(card.get_accessible()->get_name()));
    ASSERT_TRUE(WidgetFinder::activate(card));
    EXPECT_EQ(c.page, pageIndex()) << c.name;
  }
  EXPECT_EQ("Dec 14, 2026", WidgetFinder::labelText(home, "home_date"));
  EXPECT_EQ("Vandrelle", std::string(WidgetFinder::requireByName(home, "home_title").get_accessible()->get_name()));
}

TEST_F(HomeScreenTest, FailingHoldingsShowTheErrorInPlaceOfTheCompositionPanel) {
  world_.seedAccount(ScreenWorld::account("a"));
  // Only the holdings query fails. Everything else still loads, which isolates the error to the
  // composition panel.
  runSql("ALTER TABLE investment_holdings RENAME TO investment_holdings_away");
  auto& home = showHome();
  ASSERT_TRUE(pumpUntil([&] { return home.header() && home.header()->panelShown() == "error"; }));
  const std::string text = WidgetFinder::labelText(home, "composition_error");
  // find returning 0 means the text starts with the prefix.
  EXPECT_EQ(0u, text.find("Error: ")) << text;
  EXPECT_NE(std::string::npos, text.find("investment_holdings")) << text;
  // The failure stays in the header: the carousel beside it still shows.
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(home, "accounts_carousel")));
  // The charts join the page after its first frame.
  EXPECT_TRUE(pumpUntil([&] {
    auto* donut = WidgetFinder::findByName(home, "asset_allocation");
    return donut && WidgetFinder::isShowing(*donut);
  })) << "the allocation donuts take an empty list for the failed holdings";
}

}  // namespace
}  // namespace vandrelle::testkit
