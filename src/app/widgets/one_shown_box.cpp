/*
 * Holds named parts in one box. showPart shows the parts whose name matches and hides the rest, so
 * an unknown name hides them all.
 */
#include "app/widgets/one_shown_box.h"

namespace vandrelle {

void OneShownBox::addPart(Gtk::Widget& part, const std::string& name) {
  pack_start(part, Gtk::PACK_SHRINK);
  part.show_all();
  // show_all shows the part's children first; no_show_all then keeps a page's later show_all from
  // revealing the hidden part.
  part.set_no_show_all(true);
  part.hide();
  parts_.emplace_back(name, &part);
}

void OneShownBox::showPart(const std::string& name) {
  shown_ = name;
  for (const auto& [partName, part] : parts_) part->set_visible(partName == name);
}

}  // namespace vandrelle
