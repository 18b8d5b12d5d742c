/*
 * Builds a savings-goal card once and refreshes it through show. The constructor assembles the
 * header and body inside a planning card panel. It wraps that panel in a TappableCard whose tap
 * edits the goal and whose two icon buttons add funds or delete it, and keeps pointers to the
 * labels that change. show rewrites those labels and hides the days and monthly-need lines when
 * their figures are absent. It also sets the card's accessible name from the same texts.
 */
#include "app/screens/budgeting/goal_card.h"

#include "app/screens/budgeting/planning_card_style.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kAddFundsIcon = 0xE3BA;  // add_circle_outline
constexpr BadgeShape kGoalIconBox{.size = 44, .cornerRadius = 12, .fillOpacity = 0.15, .glyphSize = 22};
constexpr ProgressRingLook kRingLook{.diameter = 64, .stroke = 6, .textPixels = 14, .textWeight = Pango::WEIGHT_ULTRABOLD};

}  // namespace

GoalCard::GoalCard(const SavingsGoal& goal, Actions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), goal_(goal), actions_(std::move(actions)) {
  set_name("goal_card");
  Gtk::Box* card = &planningCardPanel(12);
  Gtk::Box& top = header();
  card->pack_start(top, Gtk::PACK_SHRINK);
  card->pack_start(body(), Gtk::PACK_SHRINK);

  Gtk::Button& addFunds = planningCardIconButton(kAddFundsIcon, "Add Funds", "goal_add_funds", "planning-accent");
  // Each handler reads goal_ when pressed, not when connected, so after show replaces the goal the
  // actions receive the goal last shown.
  addFunds.signal_clicked().connect([this] { actions_.onAddFunds(goal_); });
  Gtk::Button& remove = planningCardIconButton(MaterialIcon::kDeleteOutline, "Delete Goal", "goal_delete", "planning-muted");
  remove.get_accessible()->set_name("Delete Goal " + goal_.name());  // one bin among many names its goal
  remove.signal_clicked().connect([this] { actions_.onDelete(goal_); });
  face_ = Gtk::manage(new TappableCard(*card, kPlanningCardRadius, kPlanningCardPadding, top, {&addFunds, &remove},
                                            [this] { actions_.onEdit(goal_); }));
  pack_start(*face_, Gtk::PACK_SHRINK);
  show_all();
  // Setting no_show_all after show_all stops any later show_all from revealing these two rows,
  // leaving their visibility to show alone.
  days_->set_no_show_all(true);
  needRow_->set_no_show_all(true);
}

Gtk::Box& GoalCard::header() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* icon = Gtk::manage(new IconBadge(static_cast<std::uint32_t>(goal_.iconCodePoint()),
                                         Color::fromArgb(goal_.color().value()), kGoalIconBox));
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto& name = planningCardLabel(goal_.name(), "goal_title", 16, Pango::WEIGHT_BOLD, "planning-primary-text");
  name.set_ellipsize(Pango::ELLIPSIZE_END);
  days_ = &planningCardLabel("", "goal_days", 12, Pango::WEIGHT_NORMAL, "planning-muted");
  texts->pack_start(name, Gtk::PACK_SHRINK);
  texts->pack_start(*days_, Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

Gtk::Box& GoalCard::body() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  ring_ = Gtk::manage(new ProgressRing(kRingLook, Color::fromArgb(goal_.color().value()), 0, ""));
  ring_->set_name("goal_ring");
  ring_->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*ring_, Gtk::PACK_SHRINK);
  auto* lines = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  lines->set_valign(Gtk::ALIGN_CENTER);
  saved_ = &figureRow(*lines, "Saved", "goal_saved_value", "planning-success");
  target_ = &figureRow(*lines, "Target", "goal_target_value", "planning-primary-text");
  remaining_ = &figureRow(*lines, "Remaining", "goal_remaining_value", "planning-muted");
  need_ = &figureRow(*lines, "Need/month", "goal_need_value", "planning-accent");
  // figureRow returns only the value label, so its parent line is looked up in order to hide the
  // whole Need/month row, label included.
  needRow_ = static_cast<Gtk::Box*>(need_->get_parent());
  needRow_->set_name("goal_need_row");
  row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

// The label is packed from the start and the value from the end, so the value sits at the far edge
// of the line.
Gtk::Label& GoalCard::figureRow(Gtk::Box& column, const char* label, const char* name, const char* textClass) {
  auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  line->pack_start(planningCardLabel(label, "goal_figure_label", 12, Pango::WEIGHT_NORMAL, "planning-muted"),
                   Gtk::PACK_SHRINK);
  auto& value = planningCardLabel("", name, 13, Pango::WEIGHT_SEMIBOLD, textClass);
  line->pack_end(value, Gtk::PACK_SHRINK);
  column.pack_start(*line, Gtk::PACK_SHRINK);
  return value;
}

void GoalCard::show(const SavingsGoal& goal, const GoalCardFigures& figures) {
  goal_ = goal;
  days_->set_text(figures.daysLine.value_or(""));
  days_->set_visible(figures.daysLine.has_value());
  // Example: daysLeft 0 (under a day away, or past) switches the line to the danger style, while 5
  // keeps it muted. Without a target date the muted class goes on a hidden label.
  setPlanningTextClass(*days_, figures.daysLeft && *figures.daysLeft < 1 ? "planning-danger" : "planning-muted");
  ring_->setProgress(figures.progress, figures.percentText);
  saved_->set_text(figures.saved);
  target_->set_text(figures.target);
  remaining_->set_text(figures.remaining);
  need_->set_text(figures.needPerMonth.value_or(""));
  needRow_->set_visible(figures.needPerMonth.has_value());
  // The spoken name follows the visible order, for example "Car, 12 days left, 25%, Saved €250,
  // Target €1,000, Remaining €750, Need/month €1875"; the optional parts drop out whenever their
  // lines are hidden.
  std::string words = goal_.name();
  if (figures.daysLine) words += ", " + *figures.daysLine;
  words += ", " + figures.percentText + ", Saved " + figures.saved + ", Target " + figures.target + ", Remaining " +
           figures.remaining;
  if (figures.needPerMonth) words += ", Need/month " + *figures.needPerMonth;
  face_->face().get_accessible()->set_name(words);
}

}  // namespace vandrelle
