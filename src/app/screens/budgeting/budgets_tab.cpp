/*
 * The tab combines three sources: inputs_ pushed by the page (budgets and live spending),
 * history_, which fetches the chosen key's window and calls rebuild when its state changes, and a
 * watch on the base currency. rebuild is the one place that decides what shows: faces_ for
 * loading, error or empty, then the caption and history button, then either the history spinner or
 * the cards, kept in step by syncCards so unchanged cards keep their widgets. Card actions go to
 * the edit sheet, or to a confirmation followed by a database delete whose result reaches the
 * cards through the page's budgets watch.
 */
#include "app/screens/budgeting/budgets_tab.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/budgeting/card_list_sync.h"
#include "app/screens/budgeting/budget_history_window.h"
#include "app/screens/budgeting/edit_budget_sheet.h"
#include "app/screens/budgeting/planning_card_style.h"
#include "app/screens/budgeting/planning_empty_card.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/charts/label_font.h"
#include "app/widgets/entrance.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr int kHistorySpinnerHeight = 200;

// Each position waits 160 ms longer than the one before, so position 3 starts after 480 ms, then
// slides in over 400 ms.
EntranceMotion cardMotion(std::size_t position) {
  return {.delay = std::chrono::milliseconds(160 * static_cast<int>(position)),
          .duration = std::chrono::milliseconds(400),
          .slideY = 0.05};
}

}  // namespace

BudgetsTab::BudgetsTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      history_([this](const std::string& key) { return fetchHistory(key); }, [this] { rebuild(); }),
      empty_(planningEmptyCard(MaterialIcon::kWallet, "No budgets yet", "Tap + to create your first budget", "budgets_empty")),
      historyButton_(context.modalHost(), [this](const std::optional<std::string>& key) { chooseHistory(key); }) {
  set_name("budgets_tab");
  caption_.set_name("budgets_caption");
  caption_.set_xalign(0);
  caption_.set_ellipsize(Pango::ELLIPSIZE_END);
  setLabelFont(caption_, 13, Pango::WEIGHT_SEMIBOLD);
  header_.pack_start(caption_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_end(historyButton_, Gtk::PACK_SHRINK);

  historySpinner_.set_name("budgets_history_spinner");
  historySpinner_.set_size_request(32, kHistorySpinnerHeight);
  historySpinner_.set_halign(Gtk::ALIGN_CENTER);
  historySpinner_.get_accessible()->set_name("Loading");
  cardColumns_.set_name("budget_cards");
  // body_ switches between the cards and the history spinner; rebuild picks the page.
  body_.addPage(cardColumns_);
  body_.addPage(historySpinner_);
  content_.pack_start(header_, Gtk::PACK_SHRINK);
  content_.pack_start(body_, Gtk::PACK_SHRINK);

  // faces_ holds the empty card and the content; showState in rebuild covers the loading and error
  // faces.
  faces_.addPage(empty_);
  faces_.addPage(content_);
  pack_start(faces_, Gtk::PACK_SHRINK);

  ProviderContainer& container = context.container();
  historyButton_.follow(container);
  // A currency change rebuilds so every amount picks up the new symbol.
  currencyWatch_ = container.watch(baseCurrencyProvider, [this] { rebuild(); });
  show_all();
  // The inputs start as loading, so this first rebuild shows the loading face until the page
  // pushes data.
  rebuild();
}

void BudgetsTab::show(Inputs inputs) {
  inputs_ = std::move(inputs);
  // The live map is the latest data the spending value held.
  if (const auto* spending = inputs_.spending.valueOrNull()) liveSpending_ = *spending;
  rebuild();
}

void BudgetsTab::chooseHistory(const std::optional<std::string>& key) { history_.choose(key); }

Task<BudgetHistory> BudgetsTab::fetchHistory(const std::string& key) {
  // The window is computed from the clock when the fetch starts, and its month count travels with
  // the result so the cards divide by the same figure.
  const BudgetHistoryWindow window = budgetHistoryWindow(key, Clock::now());
  return DatabaseService::getSpendingByCategory(window.window.start, window.window.end)
      .next([count = window.monthCount](CategoryTotals spending) { return BudgetHistory{std::move(spending), count}; });
}

void BudgetsTab::rebuild() {
  const auto& budgets = inputs_.budgets;
  // When the budgets are not yet data (loading or failed), faces_ has already shown that state and
  // nothing else changes.
  if (!faces_.showState(budgets)) return;
  if (budgets.value().empty()) {
    faces_.showPage(empty_);
    return;
  }
  symbol_ = ExchangeRateService::symbolFor(context_.container().read(baseCurrencyProvider));
  // Without a history result (live, still loading, or failed) the divisor is 1.
  const int monthCount = history_.value() ? history_.value()->monthCount : 1;
  caption_.set_text(budgetsCaption(history_.key(), monthCount));
  setPlanningTextClass(caption_, history_.key() ? "planning-accent" : "planning-muted");
  historyButton_.setHistoryKey(history_.key());
  // While a history load runs the cards are not updated; they stay built behind the spinner.
  if (history_.loading()) {
    historySpinner_.start();
    body_.showPage(historySpinner_);
  } else {
    historySpinner_.stop();
    showCards(budgets.value());
    body_.showPage(cardColumns_);
  }
  faces_.showPage(content_);
}

void BudgetsTab::showCards(const std::vector<Budget>& budgets) {
  // A history result wins over the live map, even when the live spending changes meanwhile.
  const CategoryTotals& spending = history_.value() ? history_.value()->spending : liveSpending_;
  const int monthCount = history_.value() ? history_.value()->monthCount : 1;
  syncCards(
      cards_, cardColumns_, budgets,
      [](const BudgetCard& card, const Budget& budget) {
        // A card is reused only when id and category both match, so a changed limit updates it in
        // place, while a changed category rebuilds from that position on.
        return card.budget().id() == budget.id() && card.budget().category() == budget.category();
      },
      [this](const Budget& budget, std::size_t position) -> BudgetCard& { return addCard(budget, position); },
      [&](BudgetCard& card, const Budget& budget) {
        // The update lambda takes spending and monthCount by reference; they live until syncCards
        // returns.
        card.show(budget, BudgetCardFigures::of(budget, spending, monthCount, symbol_));
      });
}

BudgetCard& BudgetsTab::addCard(const Budget& budget, std::size_t position) {
  auto* card = Gtk::manage(new BudgetCard(
      budget, [this](const Budget& shown) { showEditBudgetSheet(context_, shown); },
      [this](const Budget& shown) { confirmDelete(shown); }));
  // The card sits inside an Entrance, which is what syncCards removes from cardColumns_ later.
  auto* entrance = Gtk::manage(new Entrance(*card, cardMotion(position)));
  cardColumns_.append(*entrance);
  // Only the entrance needs showing; the card showed its own children in its constructor.
  entrance->show();
  return *card;
}

void BudgetsTab::confirmDelete(const Budget& budget) {
  showConfirmationDialog(context_.modalHost(), "Are you sure you want to delete this budget?", "Delete Budget")
      .then([id = budget.id()](bool confirmed) {
        if (!confirmed) return;
        // Nothing is done on success; the card goes when the budgets provider next delivers the
        // list, and a failure is only logged.
        DatabaseService::deleteBudget(id).then(
            [] {}, [](std::exception_ptr error) { logSheetFailure("Error deleting budget: ", error); });
      });
}

}  // namespace vandrelle
