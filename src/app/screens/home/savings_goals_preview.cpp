/*
 * Builds the Savings Goals card from the goals and base-currency providers and rebuilds it when
 * either changes. Each rebuild hides the section unless the goals are shown and non-empty. It then
 * builds both a tile grid and a row list, and a WidthChoice shows one of them by width. On every
 * size allocation, the card's accessible name is renamed from the precomputed texts of the layout
 * showing.
 */
#include "app/screens/home/savings_goals_preview.h"

#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/home_texts.h"
#include "app/screens/home/shown_value.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/progress_ring.h"
#include "app/widgets/progress_share.h"
#include "app/widgets/responsive_columns.h"
#include "app/widgets/width_choice.h"

namespace vandrelle {
namespace {

constexpr EntranceMotion kGoalsMotion{
    .delay = std::chrono::milliseconds(250), .duration = std::chrono::milliseconds(500), .slideY = 0.05};
constexpr int kGoalsGap = 12;

// A goal in one of the two looks: the ring beside the name over the amounts.
struct GoalLook {
  const char* name;
  const char* amountsClass;
  const char* separator;
  int ringDiameter;
};

constexpr GoalLook kTile{"goal_tile", "home-goal-amounts", " / ", 44};
constexpr GoalLook kRow{"goal_row", "home-goal-amounts", " of ", 40};

Gtk::Widget& goalEntry(const SavingsGoal& goal, const std::string& symbol, const GoalLook& look) {
  auto* entry = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10));
  entry->set_name(look.name);
  if (&look == &kTile) entry->get_style_context()->add_class("home-goal-tile");
  entry->pack_start(*Gtk::manage(new ProgressRing({.diameter = look.ringDiameter}, Color::fromArgb(goal.color().value()),
                                                  goal.progress(), progressPercentText(goal.progress()))),
                    Gtk::PACK_SHRINK);
  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto& name = homeLabel(goal.name(), "home-goal-name", true);
  name.set_name("goal_name");
  auto& amounts =
      homeLabel(goalAmountsText(symbol, goal.currentAmount(), goal.targetAmount(), look.separator), look.amountsClass,
                true);
  amounts.set_name("goal_amounts");
  if (&look == &kRow) amounts.get_style_context()->add_class("row");
  texts->pack_start(name, Gtk::PACK_SHRINK);
  texts->pack_start(amounts, Gtk::PACK_SHRINK);
  entry->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return *entry;
}

// What the first `count` entries of a layout show: name, percent, amounts.
std::vector<std::string> goalTexts(const std::vector<SavingsGoal>& goals, const std::string& symbol,
                                   const GoalLook& look, std::size_t count) {
  std::vector<std::string> texts;
  // Matches the entry count that rebuild uses: three goals with count 4 give nine texts, three per
  // goal.
  for (std::size_t i = 0; i < std::min(count, goals.size()); ++i) {
    texts.push_back(goals[i].name());
    texts.push_back(progressPercentText(goals[i].progress()));
    texts.push_back(goalAmountsText(symbol, goals[i].currentAmount(), goals[i].targetAmount(), look.separator));
  }
  return texts;
}

}  // namespace

SavingsGoalsPreview::SavingsGoalsPreview(const ScreenContext& context)
    : HomeSection(context, 0), card_("Savings Goals", kGoalsMotion, [&container = context.container()] {
        budgetingTabProvider.notifierIn(container).setState(kGoalsTab);
        showPageIndex(container, page_index::kBudgeting);
      }) {
  set_name("savings_goals_preview");
  card_.set_name("goals_card");
  pack_start(card_, Gtk::PACK_SHRINK);
  follow(savingsGoalsProvider);
  follow(baseCurrencyProvider);
  showAndBuild(true);
}

void SavingsGoalsPreview::rebuild() {
  const auto* goals = shownData(container().read(savingsGoalsProvider));
  // Loading, failure and an empty list all hide the section. showAndBuild(true) keeps a parent's
  // show_all from undoing this.
  set_visible(goals && !goals->empty());
  if (!get_visible()) return;
  const std::string symbol = ExchangeRateService::symbolFor(container().read(baseCurrencyProvider));
  auto* tiles = Gtk::manage(new ResponsiveColumns(0, kGoalsGap));
  tiles->set_name("goal_tiles");
  // Both layouts come from the same goals: five goals give four tiles and two rows.
  for (std::size_t i = 0; i < std::min(kTiles, goals->size()); ++i) tiles->append(goalEntry((*goals)[i], symbol, kTile));
  auto* rows = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kGoalsGap));
  rows->set_name("goal_rows");
  for (std::size_t i = 0; i < std::min(kRows, goals->size()); ++i)
    rows->pack_start(goalEntry((*goals)[i], symbol, kRow), Gtk::PACK_SHRINK);
  Gtk::Box& body = card_.body();
  // Clears the previous rebuild's layout before the new one is packed. The heading sits in the
  // card outside body, so it stays.
  deleteChildren(body);
  auto* choice = Gtk::manage(new WidthChoice(kWideAbove, *tiles, *rows));
  choice->set_name("goal_layout");
  // The card is named after the layout on screen, once the width chose it.
  choice->signal_size_allocate().connect(
      [this, choice, wideTexts = goalTexts(*goals, symbol, kTile, kTiles),
       narrowTexts = goalTexts(*goals, symbol, kRow, kRows)](Gtk::Allocation&) {
        // Runs on each allocation, so a resize across kWideAbove switches the name to the layout
        // now shown.
        card_.nameRows(choice->showsWide() ? wideTexts : narrowTexts);
      });
  body.pack_start(*choice, Gtk::PACK_SHRINK);
  // Needed because the new widgets are created after the section's show_all.
  body.show_all();
}

}  // namespace vandrelle
