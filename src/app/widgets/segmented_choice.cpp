#include "app/widgets/segmented_choice.h"

#include <gtkmm/label.h>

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

void SegmentedChoice::showSelected() {
  updating_ = true;
  for (std::size_t position = 0; position < buttons_.size(); ++position) {
    auto style = buttons_[position]->get_style_context();
    const bool isSelected = position == selected_;
    buttons_[position]->set_active(isSelected);
    if (isSelected) {
      style->add_class("selected");
      style->add_class(segments_[position].selectedFill);
    } else {
      style->remove_class("selected");
      style->remove_class(segments_[position].selectedFill);
    }
  }
  updating_ = false;
}

}  // namespace vandrelle
