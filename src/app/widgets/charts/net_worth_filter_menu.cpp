/*
 * A menu button whose face is an ellipsized label beside a down-arrow icon, and whose popover
 * holds a scrollable column of one button per choice. showChoices records the selected value,
 * rebuilds the entry buttons only when the choice list differs from the stored one, then sets the
 * face text and marks the matching entry with the "selected" style class. A click on an entry goes
 * through onPicked, which closes the popover before handing the value to the owner's callback; the
 * face changes only when the owner calls showChoices again.
 */
#include "app/widgets/charts/net_worth_filter_menu.h"

#include <gtkmm/button.h>

#include <algorithm>

namespace vandrelle {
namespace {

constexpr std::uint32_t kArrowDownIcon = 0xE313;  // keyboard_arrow_down
// Height cap in pixels for the choice list; see the scrolled window set-up below.
constexpr int kMaxListHeight = 320;

}  // namespace

NetWorthFilterMenu::NetWorthFilterMenu(OnPicked onPicked) : onPicked_(std::move(onPicked)), arrow_(kArrowDownIcon, 18) {
  set_name("filter_menu");
  get_style_context()->add_class("nw-filter");
  text_.set_name("filter_menu_text");
  text_.set_xalign(0);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  arrow_.get_style_context()->add_class("nw-filter-arrow");
  face_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  face_.pack_end(arrow_, Gtk::PACK_SHRINK);
  face_.show_all();
  add(face_);

  popover_.set_name("filter_popover");
  popover_.get_style_context()->add_class("nw-filter-menu");
  popover_.set_relative_to(*this);
  popover_.set_position(Gtk::POS_BOTTOM);
  // No horizontal scrolling; the scrolled window passes the list's natural width and height up to
  // the popover, so short lists get no empty space and only lists taller than kMaxListHeight
  // scroll.
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll_.set_propagate_natural_height(true);
  scroll_.set_propagate_natural_width(true);
  scroll_.set_max_content_height(kMaxListHeight);
  scroll_.add(list_);
  scroll_.show_all();
  popover_.add(scroll_);
  set_popover(popover_);
}

void NetWorthFilterMenu::showChoices(std::vector<FilterChoice> choices, const std::string& selected) {
  selected_ = selected;
  // The same list keeps its entries: a pick rebuilds the host while the
  // picked entry is still handling its click.
  if (choices != choices_) {
    choices_ = std::move(choices);
    buildEntries();
  }
  // When no choice carries `selected`, the face shows an empty text and the button's accessible
  // name is empty too.
  const auto chosen = std::find_if(choices_.begin(), choices_.end(),
                                   [&](const FilterChoice& choice) { return choice.value == selected_; });
  text_.set_text(chosen == choices_.end() ? "" : chosen->text);
  get_accessible()->set_name(text_.get_text());
  // Entries are matched to choices by position, which holds because buildEntries packs one entry
  // per choice in choice order; the loop stops at the shorter of the two lists.
  const auto entries = list_.get_children();
  for (std::size_t i = 0; i < entries.size() && i < choices_.size(); ++i) {
    auto style = entries[i]->get_style_context();
    if (choices_[i].value == selected_) {
      style->add_class("selected");
    } else {
      style->remove_class("selected");
    }
  }
}

void NetWorthFilterMenu::buildEntries() {
  // Entries of the previous list are passed to droppedEntries_.dropAll before the new ones are
  // packed.
  droppedEntries_.dropAll(list_);
  for (const auto& choice : choices_) {
    auto* entry = Gtk::manage(new Gtk::Button());
    // The widget name embeds the raw value, e.g. "filter_choice_Liquid", or "filter_choice_"
    // followed by an account id.
    entry->set_name("filter_choice_" + choice.value);
    entry->get_style_context()->add_class("nw-filter-choice");
    auto* label = Gtk::manage(new Gtk::Label(choice.text));
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_max_width_chars(24);
    entry->add(*label);
    entry->get_accessible()->set_name(choice.text);
    // The value is copied into the handler, so a click still carries it after choices_ has been
    // replaced.
    entry->signal_clicked().connect([this, value = choice.value] { onPicked(value); });
    entry->show_all();
    list_.pack_start(*entry, Gtk::PACK_SHRINK);
  }
}

// The popover is popped down before the callback runs, since the callback may rebuild the host and
// call showChoices.
void NetWorthFilterMenu::onPicked(const std::string& value) {
  popover_.popdown();
  if (onPicked_) onPicked_(value);
}

}  // namespace vandrelle
