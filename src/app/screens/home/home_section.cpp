/*
 * Shows a section once, then counts each rebuild run through rebuildNow before handing it to the
 * derived rebuild.
 */
#include "app/screens/home/home_section.h"

namespace vandrelle {

HomeSection::HomeSection(const ScreenContext& context, int spacing)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing), context_(context) {}

void HomeSection::showAndBuild(bool shownByData) {
  show_all();
  // Set after show_all, so the section is visible now but a later show_all on a parent leaves its
  // visibility to rebuild.
  if (shownByData) set_no_show_all(true);
  rebuildNow();
}

void HomeSection::rebuildNow() {
  ++builds_;
  rebuild();
}

void deleteChildren(Gtk::Container& container) {
  for (Gtk::Widget* child : container.get_children()) delete child;
}

}  // namespace vandrelle
