#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "app/models/budget.h"
#include "app/models/category.h"
#include "app/screens/budgeting/budget_card_figures.h"
#include "app/widgets/budget_progress.h"
#include "app/widgets/progress_bar.h"
#include "app/widgets/tappable_card.h"

namespace vandrelle {

// One budget on the Budgets tab, a glass card: its category's icon (from
// Category::getByName) on a 40 square tinted at 15 % in the category's
// colour; the category name over the amount line (in danger, semi-bold, when
// over); the badge "OVER" when over; the delete button ("Delete Budget",
// spoken "Delete Budget <category>"); a bar 8 high filled to the progress;
// then "80% used" and "€80 left".
// Tapping the card runs `onEdit`, the delete button `onDelete`, each with
// the budget shown.
//
// Named "budget_card"; children "budget_name", "budget_amount",
// "budget_over", "budget_delete", "budget_bar", "budget_used", "budget_left".
// The card's accessible name is its visible words.
// Threads: main loop only.
class BudgetCard : public Gtk::Box {
 public:
  using Action = std::function<void(const Budget& shown)>;

  BudgetCard(const Budget& budget, Action onEdit, Action onDelete);

  // Shows the figures of the card's budget (the same id and category, its
  // limit perhaps changed).
  void show(const Budget& budget, const BudgetCardFigures& figures);

  const Budget& budget() const { return budget_; }
  TappableCard& face() { return *face_; }

 private:
  Gtk::Box& header(const Category& category);
  void showBar();

  Budget budget_;
  Action onEdit_;
  Action onDelete_;
  BudgetProgress progress_;

  // Widgets, managed by the card
  Gtk::Label* amount_ = nullptr;
  Gtk::Label* over_ = nullptr;
  Gtk::Label* used_ = nullptr;
  Gtk::Label* left_ = nullptr;
  ProgressBar* bar_ = nullptr;
  TappableCard* face_ = nullptr;
};

}  // namespace vandrelle
