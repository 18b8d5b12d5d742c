/*
 * Shows the savings-goal list in an AsyncFaces switcher that holds an empty-state page and a card
 * list. A new goal list (show) and a base-currency change both lead to rebuild. rebuild leaves
 * loading and error states to the faces, then syncs the cards against the goals. A card that
 * passes the match test keeps its widget and only gets new figures; other goals get a new card
 * from addCard, wrapped in an entrance animation.
 */
#include "app/screens/budgeting/goals_tab.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/budgeting/add_funds_dialog.h"
#include "app/screens/budgeting/card_list_sync.h"
#include "app/screens/budgeting/edit_goal_sheet.h"
#include "app/screens/budgeting/planning_empty_card.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/entrance.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kFlagIcon = 0xE153;  // flag

// Cards are staggered by position: position 2 waits 400 ms before its 500 ms entrance.
EntranceMotion goalCardMotion(std::size_t position) {
  return {.delay = std::chrono::milliseconds(200 * static_cast<int>(position)),
          .duration = std::chrono::milliseconds(500),
          .slideY = 0.08};
}

// Nothing happens on success, because the card goes when the goal list is shown again; a failure
// only reaches the sheet failure log.
void deleteGoal(const SavingsGoal& goal) {
  DatabaseService::deleteSavingsGoal(goal.id())
      .then([] {}, [](std::exception_ptr error) { logSheetFailure("Error deleting savings goal: ", error); });
}

}  // namespace

GoalsTab::GoalsTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      empty_(planningEmptyCard(kFlagIcon, "No goals yet", "Tap + to set your first savings goal", "goals_empty")) {
  set_name("goals_tab");
  list_.set_name("goal_cards");
  faces_.addPage(empty_);
  faces_.addPage(list_);
  pack_start(faces_, Gtk::PACK_SHRINK);
  // A base-currency change rebuilds the list so that card amounts take the new symbol.
  currencyWatch_ = context.container().watch(baseCurrencyProvider, [this] { rebuild(); });
  show_all();
  // goals_ starts as loading, so this first rebuild leaves the faces on their loading state.
  rebuild();
}

void GoalsTab::show(AsyncValue<std::vector<SavingsGoal>> goals) {
  goals_ = std::move(goals);
  rebuild();
}

void GoalsTab::rebuild() {
  // Loading and error states are left to the faces, and the method stops there; only a loaded
  // value reaches goals_.value().
  if (!faces_.showState(goals_)) return;
  const auto& goals = goals_.value();
  if (goals.empty()) {
    faces_.showPage(empty_);
    return;
  }
  const std::string symbol = ExchangeRateService::symbolFor(context_.container().read(baseCurrencyProvider));
  // All cards use one clock reading, so their day counts and per-month figures agree within a
  // build.
  const LocalDateTime now = Clock::now();
  syncCards(
      cards_, list_, goals,
      [](const GoalCard& card, const SavingsGoal& goal) {
        // A card is kept only while its goal has the same id, icon, colour and name; a change in
        // any other field only refreshes its figures through card.show.
        return card.goal().id() == goal.id() && card.goal().iconCodePoint() == goal.iconCodePoint() &&
               card.goal().colorValue() == goal.colorValue() && card.goal().name() == goal.name();
      },
      [this](const SavingsGoal& goal, std::size_t position) -> GoalCard& { return addCard(goal, position); },
      [&](GoalCard& card, const SavingsGoal& goal) { card.show(goal, GoalCardFigures::of(goal, now, symbol)); });
  faces_.showPage(list_);
}

GoalCard& GoalsTab::addCard(const SavingsGoal& goal, std::size_t position) {
  // The card and its entrance are handed to GTK management in list_; cards_ holds only raw
  // pointers to the cards.
  auto* card = Gtk::manage(
      new GoalCard(goal, {.onEdit = [this](const SavingsGoal& shown) { showEditGoalSheet(context_, shown); },
                          .onAddFunds = [this](const SavingsGoal& shown) { showAddFundsDialog(context_, shown); },
                          .onDelete = deleteGoal}));
  auto* entrance = Gtk::manage(new Entrance(*card, goalCardMotion(position)));
  list_.pack_start(*entrance, Gtk::PACK_SHRINK);
  entrance->show();
  return *card;
}

}  // namespace vandrelle
