#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/budget.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/budget_card.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/async_faces.h"
#include "app/widgets/charts/chart_history_button.h"
#include "app/widgets/charts/history_load.h"
#include "app/widgets/page_switch_box.h"
#include "app/widgets/responsive_columns.h"
#include "platform/async/liveness.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// What the Budgets tab compares the limits with for a history choice: the
// spending of its window by category and the months it is divided by.
struct BudgetHistory {
  CategoryTotals spending;
  int monthCount = 1;
};

// The second tab of the budgeting page: one BudgetCard per budget, in list
// order, one a row, two a row above 700 wide, 16 apart. While the budgets
// load, a centred spinner; when they failed, "Error: " and the error; an
// empty list shows only the card "No budgets yet" / "Tap + to create your
// first budget".
//
// Above the cards: the caption ("Current Month", "History: <key>", "Average
// (<key>)"; in the primary colour while a history key is set) and the
// history range button. Live, the cards compare with the latest data the
// spending value held (kept while it reloads or after it failed; empty when
// it never held any). A history choice loads the spending of the key's
// window (budgetHistoryWindow) once, with a spinner 200 high in place of the
// cards meanwhile; only the newest choice applies: an earlier fetch that ends
// later is dropped, and choosing live shows the live cards at once. A failed
// fetch only stops the spinner.
//
// Tapping a card opens the edit sheet; its delete button asks "Delete
// Budget" / "Are you sure you want to delete this budget?" and then deletes
// it without waiting (the card goes when the budget list follows). Amounts
// carry the base currency's symbol, which the tab follows. Cards keep their
// widgets while their budgets stay at their positions.
//
// Named "budgets_tab"; children "budgets_spinner", "budgets_error",
// "budgets_empty", "budgets_caption", "history_button",
// "budgets_history_spinner", "budget_cards" with the cards.
// Threads: main loop only.
class BudgetsTab : public Gtk::Box {
 public:
  static constexpr int kTwoColumnsAbove = 700;
  static constexpr int kCardGap = 16;

  struct Inputs {
    AsyncValue<std::vector<Budget>> budgets = AsyncValue<std::vector<Budget>>::loading();
    AsyncValue<CategoryTotals> spending = AsyncValue<CategoryTotals>::loading();
  };

  explicit BudgetsTab(const ScreenContext& context);

  void show(Inputs inputs);
  // The history range button's choice: none for live, else a history key.
  void chooseHistory(const std::optional<std::string>& key);

  const std::vector<BudgetCard*>& cards() const { return cards_; }
  bool loadingHistory() const { return history_.loading(); }
  ChartHistoryButton& historyButton() { return historyButton_; }
  ResponsiveColumns& cardColumns() { return cardColumns_; }

 private:
  // Signal handlers
  void confirmDelete(const Budget& budget);

  // Rebuild from state
  void rebuild();
  void showCards(const std::vector<Budget>& budgets);
  BudgetCard& addCard(const Budget& budget, std::size_t position);
  Task<BudgetHistory> fetchHistory(const std::string& key);

  const ScreenContext& context_;
  Inputs inputs_;
  CategoryTotals liveSpending_ = CategoryTotals::object();
  HistoryLoad<BudgetHistory> history_;
  std::vector<BudgetCard*> cards_;  // managed by their entrances in cardColumns_
  std::string symbol_;

  // Widgets
  AsyncFaces faces_{"budgets"};
  Gtk::Widget& empty_;  // managed by faces_
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label caption_;
  ChartHistoryButton historyButton_;
  PageSwitchBox body_;
  Gtk::Spinner historySpinner_;
  ResponsiveColumns cardColumns_{kTwoColumnsAbove, kCardGap};
  ScopedConnection currencyWatch_;

  Liveness liveness_;
};

}  // namespace vandrelle
