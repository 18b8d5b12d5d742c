#pragma once

#include <gtkmm/box.h>

#include <vector>

#include "app/models/savings_goal.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/goal_card.h"
#include "app/widgets/async_faces.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The fourth tab of the budgeting page: one GoalCard per savings goal, in
// list order, 16 apart, each fading in over 500 ms while sliding up from 8 %
// of its height, 200 ms after the one before. While the goals load, a
// centred spinner; when they failed, "Error: " and the error; an empty list
// shows the card "No goals yet" / "Tap + to set your first savings goal".
//
// Days and the need per month are worked out at each build (Clock::now).
// Tapping a card opens the edit sheet, "Add Funds" the add-funds dialog;
// "Delete Goal" deletes the goal at once, without asking and without waiting
// (its configuration stays in the preferences; the card goes when the goal
// list follows). Amounts carry the base currency's symbol, which the tab
// follows. Cards keep their widgets while their goals stay at their
// positions.
//
// Named "goals_tab"; children "goals_spinner", "goals_error", "goals_empty",
// "goal_cards" with the cards.
// Threads: main loop only.
class GoalsTab : public Gtk::Box {
 public:
  static constexpr int kCardGap = 16;

  explicit GoalsTab(const ScreenContext& context);

  void show(AsyncValue<std::vector<SavingsGoal>> goals);

  const std::vector<GoalCard*>& cards() const { return cards_; }

 private:
  // Rebuild from state
  void rebuild();
  GoalCard& addCard(const SavingsGoal& goal, std::size_t position);

  const ScreenContext& context_;
  AsyncValue<std::vector<SavingsGoal>> goals_ = AsyncValue<std::vector<SavingsGoal>>::loading();
  std::vector<GoalCard*> cards_;  // managed by their entrances in list_

  // Widgets
  AsyncFaces faces_{"goals"};
  Gtk::Widget& empty_;  // managed by faces_
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, kCardGap};
  ScopedConnection currencyWatch_;
};

}  // namespace vandrelle
