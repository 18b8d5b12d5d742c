/*
 * Test helpers that find the ComboBoxText of a name below a root, and either choose an entry
 * through its LabeledDropDown parent or read the text it shows.
 */
#include "tests/support/drop_down_choice.h"

#include <gtest/gtest.h>
#include <gtkmm/comboboxtext.h>

#include "app/widgets/labeled_drop_down.h"
#include "platform/ui/widget_finder.h"

namespace vandrelle::testkit {

void chooseEntry(Gtk::Widget& root, const std::string& field, const std::string& entry) {
  auto& combo = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field));
  // The combo's direct parent must be a LabeledDropDown; a reference dynamic_cast throws
  // std::bad_cast otherwise.
  auto& dropDown = dynamic_cast<LabeledDropDown&>(*combo.get_parent());
  const auto entries = dropDown.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == entry) return dropDown.choose(i);
  ADD_FAILURE() << field << " has no entry " << entry;
}

std::string shownEntry(Gtk::Widget& root, const std::string& field) {
  return dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field)).get_active_text();
}

}  // namespace vandrelle::testkit
