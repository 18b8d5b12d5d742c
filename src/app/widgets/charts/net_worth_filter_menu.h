#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/charts/net_worth_filter_choices.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The net-worth chart's filter drop-down: a button showing the chosen
// entry's text and a down arrow, whose pop-up lists the choices (the chosen
// one marked). A pick closes the pop-up and is handed on as the choice's
// value; the button shows what its host says is chosen, not the pick.
//
// Named: "filter_menu" (the button), "filter_menu_text", "filter_popover",
// entries "filter_choice_<value>".
// Threads: main loop only.
class NetWorthFilterMenu : public Gtk::MenuButton {
 public:
  using OnPicked = std::function<void(const std::string& value)>;

  explicit NetWorthFilterMenu(OnPicked onPicked);

  // Shows `choices` in the pop-up and the text of the one carrying
  // `selected` on the button.
  void showChoices(std::vector<FilterChoice> choices, const std::string& selected);

  const std::string& selectedValue() const { return selected_; }
  std::string selectedText() const { return text_.get_text(); }
  const std::vector<FilterChoice>& choices() const { return choices_; }
  Gtk::Popover& popover() { return popover_; }

 private:
  void onPicked(const std::string& value);
  void buildEntries();

  OnPicked onPicked_;
  std::vector<FilterChoice> choices_;
  std::string selected_;

  // Widgets
  Gtk::Box face_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label text_;
  MaterialIcon arrow_;
  Gtk::Popover popover_;
  Gtk::ScrolledWindow scroll_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  DroppedWidgets droppedEntries_;
};

}  // namespace vandrelle
