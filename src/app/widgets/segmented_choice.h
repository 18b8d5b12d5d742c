#pragma once

#include <gtkmm/box.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>
#include <vector>

namespace vandrelle {

// A row of segments of which exactly one is selected: the choice buttons of
// the forms (expense or income) and the pill tab bars of the pages. Each
// segment names its selected fill as a CSS class ("segment-danger",
// "segment-success", "segment-primary"); an unselected one is raised
// surface with a thin border. Pressing a segment selects it and hands its
// position to `onSelected`; pressing the selected one changes nothing. For the
// keyboard the row is one stop in the Tab order, the selected segment, and
// Left and Right select the neighbouring segment.
//
// Segments are toggle buttons named "<name>_<position>" whose label is their
// accessible name; the pressed state tells the selected one to assistive
// tools.
//
// Threads: main loop only.
class SegmentedChoice : public Gtk::Box {
 public:
  struct Segment {
    std::string label;
    std::string selectedFill = "segment-primary";
  };

  SegmentedChoice(const std::string& name, std::vector<Segment> segments, std::size_t selected,
                  std::function<void(std::size_t)> onSelected);

  std::size_t selected() const { return selected_; }
  // Selects from code, without reporting it.
  void select(std::size_t position);
  Gtk::ToggleButton& segment(std::size_t position) { return *buttons_.at(position); }

 private:
  void onToggled(std::size_t position);
  bool onKeyPressed(GdkEventKey* event);
  void showSelected();

  std::vector<Segment> segments_;
  std::size_t selected_;
  std::function<void(std::size_t)> onSelected_;
  bool updating_ = false;
  std::vector<Gtk::ToggleButton*> buttons_;  // managed by this box
};

}  // namespace vandrelle
