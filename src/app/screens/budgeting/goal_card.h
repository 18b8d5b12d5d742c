#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>

#include "app/models/savings_goal.h"
#include "app/screens/budgeting/goal_card_figures.h"
#include "app/widgets/progress_ring.h"
#include "app/widgets/tappable_card.h"

namespace vandrelle {

// One savings goal on the Goals tab, a glass card. The header: the goal's
// icon on a 44 square tinted at 15 % in the goal's colour, its name over
// "Past due" (danger) or "<n> days left" (only with a target date), and the
// buttons "Add Funds" and "Delete Goal" (spoken "Delete Goal <name>"). The
// body: a progress ring 64 across in the goal's colour with the per cent in
// its centre, beside the lines "Saved" (success), "Target", "Remaining"
// (muted) and, while a day or more is left, "Need/month" (primary).
// Tapping the card runs `onEdit`; the buttons run `onAddFunds` and
// `onDelete`; each gets the goal shown.
//
// Named "goal_card"; children "goal_title", "goal_days", "goal_add_funds",
// "goal_delete", "goal_ring", "goal_saved_value", "goal_target_value",
// "goal_remaining_value", "goal_need_row", "goal_need_value". The card's
// accessible name is its visible words.
// Threads: main loop only.
class GoalCard : public Gtk::Box {
 public:
  using Action = std::function<void(const SavingsGoal& shown)>;
  struct Actions {
    Action onEdit;
    Action onAddFunds;
    Action onDelete;
  };

  GoalCard(const SavingsGoal& goal, Actions actions);

  // Shows a goal of the same id, icon and colour with its figures.
  void show(const SavingsGoal& goal, const GoalCardFigures& figures);

  const SavingsGoal& goal() const { return goal_; }
  TappableCard& face() { return *face_; }

 private:
  Gtk::Box& header();
  Gtk::Box& body();
  // A label and value line; gives the value label.
  Gtk::Label& figureRow(Gtk::Box& column, const char* label, const char* name, const char* textClass);

  SavingsGoal goal_;
  Actions actions_;

  // Widgets, managed by the card
  Gtk::Label* days_ = nullptr;
  ProgressRing* ring_ = nullptr;
  Gtk::Label* saved_ = nullptr;
  Gtk::Label* target_ = nullptr;
  Gtk::Label* remaining_ = nullptr;
  Gtk::Box* needRow_ = nullptr;
  Gtk::Label* need_ = nullptr;
  TappableCard* face_ = nullptr;
};

}  // namespace vandrelle
