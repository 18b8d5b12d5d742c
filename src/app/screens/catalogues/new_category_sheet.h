#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include <optional>
#include <vector>

#include "app/models/category.h"
#include "app/screens/catalogues/catalogue_switch_row.h"
#include "app/screens/catalogues/category_choices.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "New Category" sheet: "Category Name" (words
// capitalised), the switch "Is Income?" (off), the eight colour swatches
// (green chosen), the sixteen icons five to a row in a box 120 high that
// scrolls (the first chosen), and "Add Category". "Add Category" (or Enter
// in the name) answers with category_choices::newCategory at the clock's
// now, which closes the sheet; a name of nothing but white space leaves the
// sheet open without a message.
//
// Swatches and icons are toggle buttons whose accessible names are the
// colour's and icon's names; the chosen one is the pressed one. Children
// named "category_name", "is_income", "color_<position>", "icon_<position>",
// "icon_box", "add_category".
//
// Threads: main loop only.
class NewCategoryPanel : public Gtk::Box {
 public:
  static constexpr int kIconsPerRow = 5;
  static constexpr int kIconBoxHeight = 120;

  explicit NewCategoryPanel(ModalAnswer<Category> answer);

  void submit();
  category_choices::CategoryDraft draft() const;

 private:
  void choose(std::vector<Gtk::ToggleButton*>& buttons, std::size_t& chosen, std::size_t position);
  void showIconTint();

  ModalAnswer<Category> answer_;
  std::size_t color_ = 0;
  std::size_t icon_ = 0;
  bool choosing_ = false;
  Glib::RefPtr<Gtk::CssProvider> iconCss_;  // shared by the icons, follows the chosen colour
  std::vector<Gtk::ToggleButton*> swatchButtons_;  // managed by swatches_
  std::vector<Gtk::ToggleButton*> iconButtons_;    // managed by icons_

  // Widgets
  LabeledTextField name_;
  CatalogueSwitchRow income_;
  Gtk::Label colorLabel_;
  Gtk::FlowBox swatches_;
  Gtk::Label iconLabel_;
  Gtk::ScrolledWindow iconBox_;
  Gtk::Grid icons_;
  PrimaryButton add_;
};

// Opens the sheet; the task gives the category to add, or none when the
// sheet was dismissed.
Task<std::optional<Category>> showNewCategorySheet(ModalHost& host);

}  // namespace vandrelle
