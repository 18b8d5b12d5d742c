/*
 * Builds the goal sheet's account-link section and keeps two values that the widgets change: the
 * linked account id and the chosen frequency. The link drop-down lists "None" first, so each of
 * its positions maps to offered_ shifted by one. Every change of link shows or hides the
 * amount-and-frequency row. show loads a stored configuration into both that state and the
 * widgets, and linkedConfig passes the current state and the amount text to
 * planning_sheet_rules::linkedGoalConfig.
 */
#include "app/screens/budgeting/goal_link_fields.h"

#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "platform/format/shortest_number.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

struct Frequency {
  const char* label;
  std::optional<std::string> value;
};
// Table order is drop-down order. The frequency handler and frequencyPosition both index this
// table, so a position and a stored value map one to one, and "None" stores no frequency.
const Frequency kFrequencies[] = {{"None", std::nullopt}, {"Daily", "daily"}, {"Weekly", "weekly"},
                                  {"Monthly", "monthly"}};

// "None" takes position 0, so account i of the list sits at position i + 1; onLinkChosen undoes
// that offset.
std::vector<std::string> linkEntries(const std::vector<Account>& accounts) {
  std::vector<std::string> names = {"None"};
  for (const auto& account : accounts) names.push_back(account.name());
  return names;
}

std::vector<std::string> frequencyEntries() {
  std::vector<std::string> names;
  for (const auto& frequency : kFrequencies) names.emplace_back(frequency.label);
  return names;
}

// The entry of a stored frequency; none for a text the list does not offer.
std::optional<std::size_t> frequencyPosition(const std::optional<std::string>& value) {
  // The optionals are compared whole, so a stored nullopt finds "None" at 0, while a text outside
  // the table, such as "yearly", finds nothing.
  for (std::size_t i = 0; i < std::size(kFrequencies); ++i)
    if (kFrequencies[i].value == value) return i;
  return std::nullopt;
}

}  // namespace

// The drop-down handlers capture this. offered_ is declared before link_ and is therefore built
// first, so onLinkChosen can index it. The frequency handler writes the table value straight into
// frequency_.
GoalLinkFields::GoalLinkFields(std::vector<Account> offered, const std::string& currency,
                               std::function<void()> onSubmit)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      offered_(std::move(offered)),
      heading_("Auto-Save & Lock"),
      link_("goal_link", "Link Account (Locks Funds)", [this](std::size_t position) { onLinkChosen(position); }),
      note_("Funds must be present in this account"),
      autoSave_("goal_auto_save", "Auto-Save Amount", "", moneyField(currency, std::move(onSubmit))),
      frequencyField_("goal_frequency", "Frequency",
                      [this](std::size_t position) { frequency_ = kFrequencies[position].value; }) {
  heading_.set_name("goal_auto_save_heading");
  heading_.set_xalign(0);
  addWidgetCss(heading_, "font-size: 16px; font-weight: 700; color: @vd_textPrimary;");
  // The link starts on "None"; show later moves it to a stored account.
  link_.setEntries(linkEntries(offered_), 0);
  note_.set_name("goal_link_note");
  note_.set_xalign(0);
  note_.set_line_wrap(true);
  addWidgetCss(note_, "font-size: 12px; color: @vd_textSecondary;");
  frequencyField_.setEntries(frequencyEntries(), 0);
  autoSaveRow_.set_name("goal_auto_save_row");
  autoSaveRow_.set_homogeneous(true);
  // Two fields share the sheet's width: neither may ask for more than half.
  autoSave_.entry().set_width_chars(4);
  autoSaveRow_.pack_start(autoSave_, Gtk::PACK_EXPAND_WIDGET);
  autoSaveRow_.pack_start(frequencyField_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(heading_, Gtk::PACK_SHRINK);
  pack_start(link_, Gtk::PACK_SHRINK);
  pack_start(note_, Gtk::PACK_SHRINK);
  pack_start(autoSaveRow_, Gtk::PACK_SHRINK);
  show_all();
  autoSaveRow_.set_no_show_all(true);  // the sheet frame's show_all must not bring it back
  // The row stays hidden until an account is linked; only show and onLinkChosen make it visible
  // again.
  autoSaveRow_.hide();
}

void GoalLinkFields::show(const GoalConfig& config) {
  linkedId_ = config.linkedAccountId;
  frequency_ = config.autoSaveFrequency;
  // linkedId_ keeps the stored id even when linkPosition finds no offered account for it, so the
  // row below stays visible for such an id.
  link_.show(planning_sheet_rules::linkPosition(offered_, linkedId_));
  // A missing stored amount leaves the field empty rather than showing a zero.
  autoSave_.setText(config.autoSaveAmount ? formatShortest(*config.autoSaveAmount) : "");
  // A stored frequency missing from the table passes none to the drop-down, while frequency_ keeps
  // the stored text until the user picks an entry.
  frequencyField_.show(frequencyPosition(frequency_));
  autoSaveRow_.set_visible(linkedId_.has_value());
}

void GoalLinkFields::onLinkChosen(std::size_t position) {
  // Position 0 clears the link, and any other position p picks offered_[p - 1]; with two accounts,
  // position 2 links the second. at throws for a position past the list.
  linkedId_ = position == 0 ? std::nullopt : std::optional<std::string>(offered_.at(position - 1).id());
  autoSaveRow_.set_visible(linkedId_.has_value());
}

GoalConfig GoalLinkFields::linkedConfig(LocalDateTime lastAutoSave) const {
  // An unlinked section passes an empty id; the header limits this call to while an account is
  // linked.
  return planning_sheet_rules::linkedGoalConfig(linkedId_.value_or(""), autoSave_.text(), frequency_, lastAutoSave);
}

}  // namespace vandrelle
