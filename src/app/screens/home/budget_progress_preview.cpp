/*
 * The home screen's budget card. It shows up to kShown budgets in list order, each with its
 * spending against its monthly limit and a progress bar, and a tap on the card opens the budgeting
 * page. rebuild follows the budgets, the spending by category and the base currency, and rebuilds
 * every row when any of them changes. Each row's category and amounts text are also handed to the
 * card in pairs.
 */
#include "app/screens/home/budget_progress_preview.h"

#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/home_texts.h"
#include "app/screens/home/shown_value.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/theme_host.h"
#include "app/widgets/budget_progress.h"
#include "app/widgets/progress_bar.h"

namespace vandrelle {
namespace {

// The card fades in after 200 ms over 500 ms, sliding by 0.05.
constexpr EntranceMotion kMotion{
    .delay = std::chrono::milliseconds(200), .duration = std::chrono::milliseconds(500), .slideY = 0.05};

double spentOn(const CategoryTotals& spending, const std::string& category) {
  const auto found = spending.find(category);
  // A category with no entry, or one that is not a number, counts as 0 spent.
  return found != spending.end() && found->is_number() ? found->get<double>() : 0;
}

Gtk::Widget& budgetRow(const Budget& budget, double spent, const std::string& symbol) {
  const BudgetProgress progress = BudgetProgress::of(spent, budget.monthlyLimit());
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
  row->set_name("budget_row");
  auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto& name = homeLabel(budget.category(), "home-budget-name", true);
  name.set_name("budget_name");
  auto& amounts = homeLabel(budgetAmountsText(symbol, spent, budget.monthlyLimit()), "home-budget-amounts");
  amounts.set_name("budget_amounts");
  // The "over" style class is added only when the progress says spending is past the limit.
  if (progress.over) amounts.get_style_context()->add_class("over");
  line->pack_start(name, Gtk::PACK_EXPAND_WIDGET);
  line->pack_end(amounts, Gtk::PACK_SHRINK);
  auto* bar = Gtk::manage(new ProgressBar(BudgetProgressPreview::kBarHeight));
  bar->setProgress(progress.progress, progress.barColour(ThemeHost::instance().colors()));
  row->pack_start(*line, Gtk::PACK_SHRINK);
  row->pack_start(*bar, Gtk::PACK_SHRINK);
  return *row;
}

}  // namespace

BudgetProgressPreview::BudgetProgressPreview(const ScreenContext& context)
    : HomeSection(context, 0), card_("Budget Progress", kMotion, [&container = context.container()] {
        showPageIndex(container, page_index::kBudgeting);
      }) {
  set_name("budget_progress_preview");
  card_.set_name("budget_card");
  pack_start(card_, Gtk::PACK_SHRINK);
  follow(budgetsProvider);
  follow(spendingByCategoryProvider);
  follow(baseCurrencyProvider);
  showAndBuild(true);
}

void BudgetProgressPreview::rebuild() {
  const auto* budgets = shownData(container().read(budgetsProvider));
  // Hidden while the budgets load or failed, and when there are none.
  set_visible(budgets && !budgets->empty());
  if (!get_visible()) return;
  static const CategoryTotals kNoSpending = CategoryTotals::object();
  // Spending that is loading or failed counts as an empty object, so every row shows 0 spent.
  const CategoryTotals& spending = shownDataOr(container().read(spendingByCategoryProvider), kNoSpending);
  const std::string symbol = ExchangeRateService::symbolFor(container().read(baseCurrencyProvider));
  Gtk::Box& body = card_.body();
  // Old rows are deleted before the new ones are packed, so rows never pile up.
  deleteChildren(body);
  std::vector<std::string> rowTexts;
  for (std::size_t i = 0; i < std::min(kShown, budgets->size()); ++i) {
    const Budget& budget = (*budgets)[i];
    const double spent = spentOn(spending, budget.category());
    body.pack_start(budgetRow(budget, spent, symbol), Gtk::PACK_SHRINK);
    rowTexts.push_back(budget.category());
    // Two texts per row, the category and then its amounts, in row order, for the card's row
    // names.
    rowTexts.push_back(budgetAmountsText(symbol, spent, budget.monthlyLimit()));
  }
  card_.nameRows(rowTexts);
  body.show_all();
}

}  // namespace vandrelle
