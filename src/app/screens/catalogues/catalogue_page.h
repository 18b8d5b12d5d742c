#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/catalogues/catalogue_tab_look.h"
#include "app/widgets/segmented_choice.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

class ScreenContext;

// The frame both catalogue pages share: the back arrow
// (catalogueBackAction) and the title; a bar of two tabs, the first selected
// at every visit; the selected tab's cards 12 apart with 100 free below them
// for the floating "+", or the tab's empty lines centred; and the floating
// "+" over the lower right corner. A page shows its list again when its
// catalogue changes and when the tab changes.
//
// Children named "catalogue_tabs" (segments "catalogue_tabs_0" and "_1"),
// "catalogue_list", "catalogue_empty" (lines "empty_line_<index>"),
// "floating_add_button".
//
// Threads: main loop only.
class CataloguePage : public Gtk::Overlay {
 public:
  static constexpr int kMaxWidth = 800;
  static constexpr int kCardGap = 12;
  static constexpr int kRoomForAddButton = 100;

  struct Setup {
    std::string name;
    std::string title;
    std::array<std::string, 2> tabs;
    std::string addName;  // the accessible name of the "+"
    CatalogueTabLook tabLook = CatalogueTabLook::pill;
  };

  std::size_t selectedTab() const { return tabs_.selected(); }

 protected:
  CataloguePage(const ScreenContext& context, const Setup& setup);

  // Fills the list from the selected tab; the derived page calls it once it
  // is built and whenever its catalogue changes.
  void showList();
  // Asks with `title` and "Are you sure you want to delete <name>?"; runs
  // `remove` only when the user confirms.
  void confirmDelete(const std::string& title, const std::string& name, std::function<void()> remove);

  // The managed cards of tab `tab`, in order; none shows the empty lines.
  virtual std::vector<Gtk::Widget*> cardsOfTab(std::size_t tab) = 0;
  virtual std::vector<std::string> emptyLines(std::size_t tab) const = 0;
  // The floating "+" was pressed on tab `tab`.
  virtual void onAdd(std::size_t tab) = 0;

  const ScreenContext& context_;

 private:
  void showEmpty(std::size_t tab);

  // Widgets
  Gtk::Box column_;
  SegmentedChoice tabs_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_;
  DroppedWidgets droppedCards_;
};

}  // namespace vandrelle
