/*
 * Builds a padded page that holds only a PageHeader with the given title and optional back action.
 */
#include "app/screens/placeholder_page.h"

#include "app/widgets/page_header.h"

namespace vandrelle {

PlaceholderPage::PlaceholderPage(const std::string& title, std::function<void()> onBack)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("placeholder_page");
  get_style_context()->add_class("vd-page");
  get_style_context()->add_class("page-padding");
  // The header is managed, so the box owns it once it is packed.
  pack_start(*Gtk::manage(new PageHeader(title, "page-title", std::move(onBack))), Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
