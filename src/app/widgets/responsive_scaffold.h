#pragma once

#include <gtkmm/box.h>
#include <gtkmm/togglebutton.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vandrelle {

struct NavigationItem {
  std::uint32_t icon = 0;
  std::string label;
};

// A page: the body above a bottom navigation bar (65 high, `surface`, a
// `divider` line along its top). Every label always shows; the selected item
// carries an indicator of `primary` at 20 %. Selecting an item calls the
// handler with its number; the owner then sets the selected index. One
// layout for every window size.
//
// Items named "nav_item_<number>", their labels their accessible names; the
// selected one is also toggled on, so assistive tools read it as checked.
//
// Threads: main loop only.
class ResponsiveScaffold : public Gtk::Box {
 public:
  static constexpr int kBarHeight = 65;

  ResponsiveScaffold(Gtk::Widget& body, int selectedIndex, std::function<void(int)> onSelected,
                     const std::vector<NavigationItem>& items);

  void setSelectedIndex(int index);
  int selectedIndex() const { return selected_; }

 private:
  Gtk::ToggleButton& makeItem(const NavigationItem& item, int index);
  void showSelected();

  std::function<void(int)> onSelected_;
  int selected_;
  bool showingSelected_ = false;  // a toggle's own "clicked" while it is set
  std::vector<Gtk::ToggleButton*> items_;  // managed by bar_

  // Widgets
  Gtk::Box bar_;
};

}  // namespace vandrelle
