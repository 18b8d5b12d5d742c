/*
 * Keeps a debt drop-down in step with the holdings provider. The constructor builds three faces,
 * subscribes rebuild to the provider and runs it once, and each rebuild picks which face shows
 * from the provider's state. The chosen id lives in chosen_ and is matched against debts_ by
 * position. User picks and the deferred reset both report through onChosen_, while setChosen only
 * changes what is shown. The liveness guard drops a deferred reset that would run after the
 * selector is gone.
 */
#include "app/screens/transactions/debt_selector.h"

#include <glibmm/main.h>

#include "app/providers/providers.h"
#include "app/screens/transactions/transaction_form_choices.h"

namespace vandrelle {

DebtSelector::DebtSelector(ProviderContainer& container, std::optional<std::string> chosen, OnChosen onChosen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      chosen_(std::move(chosen)),
      onChosen_(std::move(onChosen)),
      note_("No debts found to link."),
      choice_("debt_choice", "Select Debt", [this](std::size_t position) {
        // Positions index debts_, which rebuild fills in the same order as the names it hands to
        // setEntries, so at() maps the picked row back to its id.
        chosen_ = debts_.at(position).id();
        onChosen_(chosen_);
      }) {
  set_name("debt_selector");
  spinner_.set_name("debt_spinner");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.get_accessible()->set_name("Loading debts");
  note_.set_name("debt_note");
  note_.get_style_context()->add_class("debt-note");
  note_.set_xalign(0);
  pack_start(spinner_, Gtk::PACK_SHRINK);
  pack_start(note_, Gtk::PACK_SHRINK);
  pack_start(choice_, Gtk::PACK_SHRINK);
  show_all();
  // Which face shows is this selector's choice, never a container's show_all.
  for (Gtk::Widget* face : {static_cast<Gtk::Widget*>(&spinner_), static_cast<Gtk::Widget*>(&note_),
                            static_cast<Gtk::Widget*>(&choice_)})
    face->set_no_show_all(true);
  watch_ = container_.watch(investmentHoldingsProvider, sigc::mem_fun(*this, &DebtSelector::rebuild));
  rebuild();
}

// Disconnecting stops the provider from calling rebuild on a destroyed selector.
DebtSelector::~DebtSelector() { watch_.disconnect(); }

void DebtSelector::setChosen(const std::optional<std::string>& chosen) {
  // An equal choice returns early, so the owner's repeated redraws leave the drop-down untouched.
  if (chosen == chosen_) return;
  chosen_ = chosen;
  choice_.show(transaction_form::positionOfId(debts_, chosen_));
}

std::vector<std::string> DebtSelector::debtIds() const {
  std::vector<std::string> ids;
  for (const auto& debt : debts_) ids.push_back(debt.id());
  return ids;
}

void DebtSelector::rebuild() {
  const auto& holdings = container_.read(investmentHoldingsProvider);
  // Loading counts only while no value exists yet; a refresh over an earlier value keeps the list
  // on screen.
  const bool loading = holdings.isLoading() && !holdings.hasValue();
  spinner_.set_visible(loading);
  loading ? spinner_.start() : spinner_.stop();
  if (loading || !holdings.hasValue() || holdings.hasError()) {
    note_.hide();
    choice_.hide();
    return;
  }
  debts_ = transaction_form::debts(holdings.value());
  note_.set_visible(debts_.empty());
  choice_.set_visible(!debts_.empty());
  std::vector<std::string> names;
  for (const auto& debt : debts_) names.push_back(debt.name());
  const auto shown = transaction_form::positionOfId(debts_, chosen_);
  choice_.setEntries(names, shown);
  // A chosen id missing from the new list shows as no selection now, and is cleared in chosen_
  // only later.
  if (chosen_ && !shown) resetGoneChoiceAfterFrame();
}

// The reset waits until the frame showing the new list is drawn: redraws run
// at a higher priority than default idle work.
void DebtSelector::resetGoneChoiceAfterFrame() {
  Glib::signal_idle().connect_once(
      liveness_.guard([this] {
        // Rechecks when it runs: a later rebuild may have brought the debt back, or setChosen may
        // already have cleared the choice.
        if (!chosen_ || transaction_form::positionOfId(debts_, chosen_)) return;
        chosen_.reset();
        onChosen_(chosen_);
      }),
      Glib::PRIORITY_DEFAULT_IDLE);
}

}  // namespace vandrelle
