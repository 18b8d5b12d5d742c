/*
 * Tests each home card alone, outside the page. Budgets cover the first three rows, bar progress
 * and colour, and zero limits. Goals switch between rows and tiles by width, then come account
 * cards, charts, and the recent transactions list. HomeSectionsTest adds helpers: rows keeps only
 * the named widgets that are actually on screen, barOf digs out a row's progress bar, and
 * waitForValue loads a provider and keeps it watched for the rest of the test. Most tests seed
 * data, show one section with showSection, pump until a text or count appears, then check layout,
 * accessible names and the page an activation opens.
 */
#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/home/account_card.h"
#include "app/screens/home/accounts_carousel.h"
#include "app/screens/home/budget_progress_preview.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/recent_transactions_list.h"
#include "app/screens/home/savings_goals_preview.h"
#include "app/widgets/budget_progress.h"
#include "app/widgets/progress_bar.h"
#include "app/widgets/progress_ring.h"
#include "app/widgets/transaction_tile.h"
#include "app/widgets/width_choice.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class HomeSectionsTest : public HomeTest {
 protected:
  std::vector<Gtk::Widget*> rows(Gtk::Widget& root, const char* name) {
    std::vector<Gtk::Widget*> shown;
    for (Gtk::Widget* row : WidgetFinder::findAllByName(root, name))
      if (WidgetFinder::isShowing(*row) && row->get_mapped()) shown.push_back(row);
    return shown;
  }
  ProgressBar& barOf(Gtk::Widget& row) {
    return dynamic_cast<ProgressBar&>(WidgetFinder::requireByName(row, "progress_bar"));
  }
  // Waits until the provider holds a value while something watches it.
  template <class P>
  void waitForValue(const P& provider) {
    // The empty watch is kept in watches_ until the fixture ends, so the provider stays watched
    // while the section is built, as it is under the page.
    watches_.emplace_back(world_.container().watch(provider, [] {}));
    ASSERT_TRUE(pumpUntil([&] { return world_.container().read(provider).hasValue(); }));
  }
  const AppThemeColors& colors() { return ThemeHost::instance().colors(); }

  std::vector<ScopedConnection> watches_;
};

TEST_F(HomeSectionsTest, BudgetsShowTheFirstThreeWithTheirAmountsAndBarColours) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedBudget("b1", "Groceries", 400);
  seedBudget("b2", "Restaurants and Bars", 1000);
  seedBudget("b3", "Shopping", 100);
  // A fourth budget, to prove the preview cuts the list at three.
  seedBudget("b4", "Travel", 50);
  seedSpending("t1", "Groceries", 320);
  seedSpending("t2", "Restaurants and Bars", 801);
  seedSpending("t3", "Shopping", 120);
  auto& section = showSection(*Gtk::manage(new BudgetProgressPreview(world_.context())));
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(section, "budget_amounts") == "€320 / €400"; }));
  ASSERT_TRUE(waitForNextFrame(section));
  const auto shown = rows(section, "budget_row");
  ASSERT_EQ(3u, shown.size()) << "only the first three budgets";
  const struct {
    const char* name;
    const char* amounts;
    double progress;
    bool over;
    Color colour;
  } kCases[] = {{"Groceries", "€320 / €400", 0.8, false, colors().success},
                {"Restaurants and Bars", "€801 / €1000", 0.801, false, BudgetProgress::kWarningColour},
                {"Shopping", "€120 / €100", 1, true, colors().danger}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& c = kCases[i];
    EXPECT_EQ(c.name, WidgetFinder::labelText(*shown[i], "budget_name"));
    auto& amounts = WidgetFinder::requireByName(*shown[i], "budget_amounts");
    EXPECT_EQ(c.amounts, WidgetFinder::labelText(amounts));
    EXPECT_EQ(c.over, amounts.get_style_context()->has_class("over")) << c.name;
    EXPECT_DOUBLE_EQ(c.progress, barOf(*shown[i]).progress()) << c.name;
    EXPECT_EQ(c.colour, barOf(*shown[i]).fill()) << c.name;
    EXPECT_EQ(BudgetProgressPreview::kBarHeight, barOf(*shown[i]).get_allocated_height());
  }
  // The card's accessible name joins the title and each row's texts with ", ".
  EXPECT_EQ("Budget Progress, Groceries, €320 / €400, Restaurants and Bars, €801 / €1000, Shopping, €120 / €100",
            std::string(section.card().glow().get_accessible()->get_name()))
      << "the card reads out every text its rows show";
  ASSERT_TRUE(WidgetFinder::activate(section.card().glow()));
  EXPECT_EQ(page_index::kBudgeting, pageIndex());
}

TEST_F(HomeSectionsTest, ALimitOfZeroIsOverOnlyWithSpendingAndItsBarStaysEmpty) {
  world_.seedAccount(ScreenWorld::account("a"));
  // Two zero limits, one with spending and one without, separate "no limit left" from "over".
  seedBudget("b1", "Travel", 0);
  seedBudget("b2", "Health", 0);
  seedSpending("t", "Health", 10);
  auto& section = showSection(*Gtk::manage(new BudgetProgressPreview(world_.context())));
  ASSERT_TRUE(pumpUntil([&] {
    const auto shown = rows(section, "budget_row");
    return shown.size() == 2 && WidgetFinder::labelText(*shown[1], "budget_amounts") == "€10 / €0";
  }));
  const auto shown = rows(section, "budget_row");
  // With nothing spent, a zero limit is neither over nor filled: progress 0 and the success
  // colour.
  EXPECT_EQ(colors().success, barOf(*shown[0]).fill());
  EXPECT_DOUBLE_EQ(0, barOf(*shown[0]).progress());
  EXPECT_FALSE(WidgetFinder::requireByName(*shown[0], "budget_amounts").get_style_context()->has_class("over"));
  EXPECT_EQ(colors().danger, barOf(*shown[1]).fill());
  // Even when over, a zero limit gives progress 0 rather than a division by zero.
  EXPECT_DOUBLE_EQ(0, barOf(*shown[1]).progress());
  EXPECT_TRUE(WidgetFinder::requireByName(*shown[1], "budget_amounts").get_style_context()->has_class("over"));
}

TEST_F(HomeSectionsTest, SpendingThatLoadsOrFailedCountsAsNone) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedBudget("b", "Groceries", 400);
  seedSpending("t", "Groceries", 120);
  // Budgets are loaded first, so only the spending map is still loading when the section is built.
  waitForValue(budgetsProvider);
  {
    // Built inside this scope, so this section is destroyed before the failure half of the test.
    BudgetProgressPreview loading(world_.context());
    EXPECT_TRUE(world_.container().read(spendingByCategoryProvider).isLoading());
    // While spending loads, the amount reads as zero spent rather than leaving the row out.
    EXPECT_EQ("€0 / €400", WidgetFinder::labelText(loading, "budget_amounts"));
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(loading, "budget_amounts") == "€120 / €400"; }));
  }
  runSql("ALTER TABLE transactions RENAME TO transactions_away");
  // The renamed table makes every query on it fail. The invalidation forces the spending provider
  // to reload into that error.
  invalidateAll(world_.container());
  auto& section = showSection(*Gtk::manage(new BudgetProgressPreview(world_.context())));
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(spendingByCategoryProvider).hasError(); }));
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(section, "budget_amounts") == "€0 / €400"; }));
}

TEST_F(HomeSectionsTest, NoBudgetsOrGoalsShowNothing) {
  auto& budgets = *Gtk::manage(new BudgetProgressPreview(world_.context()));
  auto& goals = *Gtk::manage(new SavingsGoalsPreview(world_.context()));
  // Both sections share one page so they can be checked together once both providers have settled.
  auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  page->pack_start(budgets, Gtk::PACK_SHRINK);
  page->pack_start(goals, Gtk::PACK_SHRINK);
  world_.show(*page);
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(savingsGoalsProvider).hasValue(); }));
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(budgetsProvider).hasValue(); }));
  ASSERT_TRUE(pumpPending());
  // With empty lists both cards hide themselves entirely.
  EXPECT_FALSE(budgets.get_visible());
  EXPECT_FALSE(goals.get_visible());
}

TEST_F(HomeSectionsTest, GoalsAreFourTilesAboveFourHundredAndTwoRowsAtIt) {
  seedGoal("g1", "Car", 1250, 5000);
  seedGoal("g2", "Dream", 6000, 5000);
  // A target of 0, to check that the ring doesn't divide by zero.
  seedGoal("g3", "Emergency", 0, 0);
  seedGoal("g4", "Flat", 10, 100);
  seedGoal("g5", "Garden", 1, 2);
  auto& section = showSection(*Gtk::manage(new SavingsGoalsPreview(world_.context())));
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(section, "goal_layout") != nullptr; }));
  auto& layout = dynamic_cast<WidthChoice&>(WidgetFinder::requireByName(section, "goal_layout"));
  ASSERT_TRUE(waitUntilOnScreen(layout));
  // The window width that gives the layout exactly 401.
  const int outside = ScreenWorld::kDefaultWidth - layout.get_allocated_width();
  // The switch point lies between these widths: 401 is wide with four tiles, 400 is narrow with
  // two rows.
  for (const auto& [width, wide] : {std::pair{401, true}, std::pair{400, false}}) {
    resize(width + outside);
    ASSERT_TRUE(pumpUntil([&, width = width] { return layout.get_allocated_width() == width; })) << width;
    EXPECT_EQ(wide, layout.showsWide()) << width;
    EXPECT_EQ(wide ? 4u : 0u, rows(section, "goal_tile").size()) << width;
    EXPECT_EQ(wide ? 0u : 2u, rows(section, "goal_row").size()) << width;
  }
  const auto goalRows = rows(section, "goal_row");
  ASSERT_EQ(2u, goalRows.size());
  EXPECT_EQ("€1,250 of €5,000", WidgetFinder::labelText(*goalRows[0], "goal_amounts"));
  auto& ring = dynamic_cast<ProgressRing&>(WidgetFinder::requireByName(*goalRows[0], "progress_ring"));
  // 1250 of 5000 rounds to 25%.
  EXPECT_EQ("25%", ring.centreText());
  EXPECT_EQ(40, ring.get_allocated_width());
  EXPECT_EQ("€6,000 of €5,000", WidgetFinder::labelText(*goalRows[1], "goal_amounts"));
  auto& full = dynamic_cast<ProgressRing&>(WidgetFinder::requireByName(*goalRows[1], "progress_ring"));
  // 6000 of 5000 is capped at 100% and progress 1.
  EXPECT_EQ("100%", full.centreText());
  EXPECT_DOUBLE_EQ(1, full.progress());
  const auto cardName = [&] { return std::string(section.card().glow().get_accessible()->get_name()); };
  EXPECT_EQ("Savings Goals, Car, 25%, €1,250 of €5,000, Dream, 100%, €6,000 of €5,000", cardName());

  resize(900);
  ASSERT_TRUE(pumpUntil([&] { return layout.showsWide(); }));
  const auto tiles = rows(section, "goal_tile");
  ASSERT_EQ(4u, tiles.size());
  EXPECT_EQ("€1,250 / €5,000", WidgetFinder::labelText(*tiles[0], "goal_amounts"));
  EXPECT_EQ(44, WidgetFinder::requireByName(*tiles[0], "progress_ring").get_allocated_width());
  EXPECT_EQ("0%", dynamic_cast<ProgressRing&>(WidgetFinder::requireByName(*tiles[2], "progress_ring")).centreText())
      << "a target of 0";
  EXPECT_EQ(tiles[0]->get_allocated_width(), tiles[1]->get_allocated_width());
  // Only the first four goals become tiles, so the fifth never shows in the card's name.
  EXPECT_EQ("Savings Goals, Car, 25%, €1,250 / €5,000, Dream, 100%, €6,000 / €5,000, Emergency, 0%, €0 / €0, "
            "Flat, 10%, €10 / €100",
            cardName())
      << "the wide layout's four tiles";

  ASSERT_TRUE(WidgetFinder::activate(section.card().glow()));
  EXPECT_EQ(page_index::kBudgeting, pageIndex());
  // The card also chooses the goals tab on the budgeting page.
  EXPECT_EQ(SavingsGoalsPreview::kGoalsTab, world_.container().read(budgetingTabProvider));
}

TEST_F(HomeSectionsTest, AccountCardsShowTheirBalanceAndIconAndOpenTheirAccount) {
  world_.seedAccount(Account({.id = "a", .name = "Everyday", .type = "checking", .currency = "USD",
                              .institution = "First Bank"}));
  world_.seedAccount(Account({.id = "b", .name = "House", .type = "property", .currency = "EUR"}));
  world_.seedTransactions({ScreenWorld::transaction("t", "a", 12.5, false, "Groceries", "USD")});
  auto& section = showSection(*Gtk::manage(new AccountsCarousel(world_.context())));
  ASSERT_TRUE(pumpUntil([&] {
    const auto cards = WidgetFinder::findAllByName(section, "account_card");
    // One 12.5 expense on a USD account with no other activity gives a balance of "$-12.50".
    return cards.size() == 2 && dynamic_cast<AccountCard&>(*cards[0]).balance() == "$-12.50";
  }));
  const auto cards = WidgetFinder::findAllByName(section, "account_card");
  auto& everyday = dynamic_cast<AccountCard&>(*cards[0]);
  EXPECT_EQ("Everyday", everyday.name());
  EXPECT_EQ("First Bank", everyday.institution());
  EXPECT_EQ(0xE850u, everyday.iconCodePoint());
  EXPECT_EQ("Everyday, First Bank, $-12.50", std::string(everyday.get_accessible()->get_name()));
  EXPECT_EQ(AccountCard::kWidth, everyday.get_allocated_width());
  EXPECT_EQ(AccountsCarousel::kHeight, everyday.get_allocated_height());
  auto& house = dynamic_cast<AccountCard&>(*cards[1]);
  EXPECT_EQ(0xE84Fu, house.iconCodePoint()) << "an unknown type shows the bank building";
  EXPECT_EQ("", house.institution());
  // Without an institution, that part is left out of the name rather than read as empty.
  EXPECT_EQ("House, €0.00", std::string(house.get_accessible()->get_name()));

  std::optional<std::string> selectedWhenMoved;
  // The watch fires when the page index changes, capturing which account was selected at that
  // moment.
  ScopedConnection indexWatch = world_.container().watch(currentIndexProvider, [&] {
    selectedWhenMoved = world_.container().read(selectedAccountIdProvider).value_or("none");
  });
  ASSERT_TRUE(WidgetFinder::activate(house));
  EXPECT_EQ(page_index::kAccountDetail, pageIndex());
  EXPECT_EQ(std::optional<std::string>("b"), selectedWhenMoved) << "the account is chosen before the page moves";
}

TEST_F(HomeSectionsTest, ChartsStackUpToSevenHundredAndStandInHalvesBeyond) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSpending("t1", "Groceries", 50);
  world_.seedTransactions({ScreenWorld::transaction("t2", "a", 900, true, "Salary")});
  // The section starts at exactly 700, the last stacked width.
  auto& section = showSection(*Gtk::manage(new ChartsSection(world_.context())), 700);
  ASSERT_TRUE(pumpUntil([&] {
    return section.trend() && WidgetFinder::isShowing(section.incomeDonut()) &&
           WidgetFinder::isShowing(section.spendingDonut());
  }));
  for (const auto& [width, halves] : {std::pair{700, false}, std::pair{701, true}}) {
    resize(width);
    ASSERT_TRUE(pumpUntil([&, width = width] { return section.get_allocated_width() == width; }));
    ASSERT_TRUE(waitForNextFrame(section));
    EXPECT_EQ(halves, section.inHalves()) << width;
    int incomeX = 0, incomeY = 0, spendingX = 0, spendingY = 0;
    section.incomeDonut().translate_coordinates(section, 0, 0, incomeX, incomeY);
    section.spendingDonut().translate_coordinates(section, 0, 0, spendingX, spendingY);
    // Side by side, the donuts share a y position and spending sits right of income. Stacked,
    // neither holds.
    EXPECT_EQ(halves, incomeY == spendingY) << width;
    EXPECT_EQ(halves, spendingX > incomeX) << width;
    if (halves) {
      // Each half is the width minus the gap, halved with integer division, so an odd remainder is
      // dropped.
      EXPECT_EQ((width - ChartsSection::kGap) / 2, section.incomeDonut().get_allocated_width());
    }
  }
  EXPECT_EQ("Net Worth Trend chart", std::string(section.trend()->get_accessible()->get_name()));
}

TEST_F(HomeSectionsTest, WhileTheirValuesLoadTheTrendAndCategoryDonutsAreAbsentAndAllocationsEmpty) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSpending("t1", "Groceries", 50);
  world_.seedTransactions({ScreenWorld::transaction("t2", "a", 900, true, "Salary")});
  // Built but not shown and checked before pumping, so every provider is still loading.
  ChartsSection section(world_.context());
  EXPECT_EQ(nullptr, section.trend());
  EXPECT_FALSE(section.incomeDonut().get_visible());
  EXPECT_FALSE(section.spendingDonut().get_visible());
  // The allocation donuts stay visible but take an empty list, unlike the category donuts, which
  // hide.
  EXPECT_TRUE(section.assetDonut().get_visible());
  EXPECT_TRUE(section.assetDonut().empty());
  EXPECT_TRUE(section.debtDonut().get_visible());
  ASSERT_TRUE(pumpUntil([&] { return section.spendingDonut().get_visible() && section.trend(); }));
  EXPECT_FALSE(section.assetDonut().empty());

  runSql("ALTER TABLE transactions RENAME TO transactions_away");
  invalidateAll(world_.container());
  // Waits for an error that is no longer loading, so the hide isn't judged mid-reload.
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(spendingByCategoryProvider).hasError() &&
                                     !world_.container().read(spendingByCategoryProvider).isLoading(); }));
  ASSERT_TRUE(pumpPending());
  EXPECT_FALSE(section.spendingDonut().get_visible()) << "a failed map hides its donut";
}

TEST_F(HomeSectionsTest, RecentShowsTheFiveNewestAndSeeAllOpensBudgeting) {
  world_.seedAccount(ScreenWorld::account("a"));
  std::vector<Transaction> transactions;
  // Days 1 to 6, one transaction each, so newest first is t6 down to t1.
  for (int day = 1; day <= 6; ++day)
    transactions.push_back(ScreenWorld::transaction("t" + std::to_string(day), "a", day, false, "Groceries", "EUR",
                                                    localDateTime(2026, 12, day, 9, 0)));
  world_.seedTransactions(transactions);
  waitForValue(accountsProvider);  // as the page watches them
  auto& section = showSection(*Gtk::manage(new RecentTransactionsList(world_.context())));
  ASSERT_TRUE(pumpUntil([&] { return rows(section, "transaction_tile").size() == 5; }));
  const auto tiles = rows(section, "transaction_tile");
  for (std::size_t i = 0; i < tiles.size(); ++i)
    EXPECT_EQ("Entry t" + std::to_string(6 - i), dynamic_cast<TransactionTile&>(*tiles[i]).description());
  ASSERT_TRUE(WidgetFinder::activate(section, "see_all_button"));
  EXPECT_EQ(page_index::kBudgeting, pageIndex());
  // A tile opens the edit sheet, which shows as one modal level.
  ASSERT_TRUE(WidgetFinder::activate(*tiles[0]));
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; })) << "the edit sheet opens";
}

TEST_F(HomeSectionsTest, ATileTapWhileTheAccountsFailedDoesNothing) {
  world_.seedAccount(ScreenWorld::account("a"));
  world_.seedTransactions({ScreenWorld::transaction("t", "a", 5, false)});
  // Accounts fail while transactions still load, so a tile shows but has no account list behind
  // it.
  runSql("ALTER TABLE accounts RENAME TO accounts_away");
  auto& section = showSection(*Gtk::manage(new RecentTransactionsList(world_.context())));
  ASSERT_TRUE(pumpUntil([&] { return rows(section, "transaction_tile").size() == 1; }));
  ASSERT_TRUE(pumpUntil([&] { return world_.container().read(accountsProvider).hasError(); }));
  ASSERT_TRUE(WidgetFinder::activate(*rows(section, "transaction_tile")[0]));
  ASSERT_TRUE(pumpPending());
  // With the accounts failed, the tap opens no sheet.
  EXPECT_EQ(0u, world_.modalHost().depth());
}

TEST_F(HomeSectionsTest, FailingRecentTransactionsShowTheErrorInTheirCard) {
  runSql("ALTER TABLE transactions RENAME TO transactions_away");
  auto& section = showSection(*Gtk::manage(new RecentTransactionsList(world_.context())));
  // The recent list's failure replaces its card face with the error view.
  ASSERT_TRUE(pumpUntil([&] { return section.card().face() == AsyncSectionFrame::Face::error; }));
  EXPECT_EQ(0u, WidgetFinder::labelText(section, "async_error").find("Error: "));
}

}  // namespace
}  // namespace vandrelle::testkit
