#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/floating_add_button.h"
#include "app/widgets/page_title_block.h"
#include "app/widgets/pill_tab_bar.h"

namespace vandrelle {

// What a tabbed page shows around its tabs.
struct TabbedPageLook {
  std::string name;          // the page's widget name, e.g. "budgeting_screen"
  int maxWidth = 1200;       // the column's width limit, centred beyond it
  std::string title;
  std::string subtitle;
  std::string subtitleName;  // e.g. "budgeting_subtitle"
  std::string tabsName;      // the tab bar; segments "<tabsName>_<index>"
  std::vector<std::string> tabs;
  std::string contentName;   // the box that holds the selected tab
};

// A page of tabs in one vertically scrolling column, at most `maxWidth` wide
// and centred: the title block, the pill tab bar and below them the selected
// tab's view, the only one built, with room below it for a floating "+". The
// page decides which view and which floating button a tab has; a view shown
// replaces the one before, which is destroyed (a removed managed widget
// would otherwise stay alive in gtkmm, still listening).
//
// Threads: main loop only.
class TabbedPage : public Gtk::Overlay {
 public:
  static constexpr int kAddButtonRoom = 88;  // below the last block, so the floating button covers nothing

  TabbedPage(const TabbedPageLook& look, std::size_t selected, std::function<void(std::size_t)> onSelected);

  PillTabBar& tabs() { return tabs_; }

 protected:
  // Shows managed `view` as the selected tab's, with managed `addButton`
  // floating over the page when given.
  void showTabView(Gtk::Widget& view, FloatingAddButton* addButton);

 private:
  // Destroys the tab's view and floating button.
  void clearTabView();

  FloatingAddButton* addButton_ = nullptr;  // managed by this overlay while shown

  // Widgets
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  PageTitleBlock intro_;
  PillTabBar tabs_;
  Gtk::Box tabContent_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace vandrelle
