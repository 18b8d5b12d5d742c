#include "app/widgets/segmented_choice.h"

#include <gtkmm/label.h>

#include <algorithm>

namespace vandrelle {
namespace {

// The text goes in as a label child rather than as the button's label: GTK
// reads the style of a button it makes a label for, and a button still being
// built has no parent to take its style from yet, so that style would be
// worked out for nothing. The class is the one GTK gives a button that shows
// only a text.
Gtk::ToggleButton& segmentButton(const std::string& text) {
  auto* button = Gtk::manage(new Gtk::ToggleButton());
  button->add(*Gtk::manage(new Gtk::Label(text)));
  button->get_style_context()->add_class("text-button");
  return *button;
}

}  // namespace

SegmentedChoice::SegmentedChoice(const std::string& name, std::vector<Segment> segments, std::size_t selected,
                                 std::function<void(std::size_t)> onSelected)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12),
      segments_(std::move(segments)),
      selected_(selected),
      onSelected_(std::move(onSelected)) {
  set_name(name);
  get_style_context()->add_class("segmented-choice");
  set_homogeneous(true);
  for (std::size_t position = 0; position < segments_.size(); ++position) {
    Gtk::ToggleButton* button = &segmentButton(segments_[position].label);
    button->set_name(name + "_" + std::to_string(position));
    button->get_style_context()->add_class("segment");
    button->get_accessible()->set_name(segments_[position].label);
    button->signal_toggled().connect([this, position] { onToggled(position); });
    buttons_.push_back(button);
    pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  signal_key_press_event().connect(sigc::mem_fun(*this, &SegmentedChoice::onKeyPressed), false);
  showSelected();
  show_all();
}

void SegmentedChoice::select(std::size_t position) {
  if (position >= buttons_.size()) return;
  selected_ = position;
  showSelected();
}

void SegmentedChoice::onToggled(std::size_t position) {
  if (updating_) return;
  const bool changed = position != selected_;
  selected_ = position;
  showSelected();  // a press on the selected segment keeps it pressed
  if (changed && onSelected_) onSelected_(position);
}

bool SegmentedChoice::onKeyPressed(GdkEventKey* event) {
  int step = 0;
  if (event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_KP_Left) step = -1;
  if (event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_KP_Right) step = 1;
  if (step == 0) return false;
  const int next = static_cast<int>(selected_) + step;
  if (next < 0 || next >= static_cast<int>(buttons_.size())) return true;
  onToggled(static_cast<std::size_t>(next));
  return true;
}

// Only the selected segment takes the focus, and a choice that had it moves it
// along: the focus ring then always marks the selection, never a second one.
void SegmentedChoice::showSelected() {
  const bool hadFocus = std::any_of(buttons_.begin(), buttons_.end(), [](auto* b) { return b->is_focus(); });
  updating_ = true;
  for (std::size_t position = 0; position < buttons_.size(); ++position) {
    auto style = buttons_[position]->get_style_context();
    const bool isSelected = position == selected_;
    buttons_[position]->set_active(isSelected);
    buttons_[position]->set_can_focus(isSelected);
    if (isSelected) {
      style->add_class("selected");
      style->add_class(segments_[position].selectedFill);
    } else {
      style->remove_class("selected");
      style->remove_class(segments_[position].selectedFill);
    }
  }
  updating_ = false;
  if (hadFocus && selected_ < buttons_.size()) buttons_[selected_]->grab_focus();
}

}  // namespace vandrelle
