/*
 * Packs pages into a box and, once any page is added, keeps one of them shown and tracked by
 * shown_; the first page added starts shown.
 */
#include "app/widgets/page_switch_box.h"

namespace vandrelle {

void PageSwitchBox::addPage(Gtk::Widget& page) {
  pack_start(page, Gtk::PACK_SHRINK);
  page.show_all();
  page.set_no_show_all(true);
  if (shown_)
    page.hide();
  else
    shown_ = &page;
}

void PageSwitchBox::showPage(Gtk::Widget& page) {
  if (shown_ == &page) return;
  if (shown_) shown_->hide();
  shown_ = &page;
  page.show();
}

}  // namespace vandrelle
