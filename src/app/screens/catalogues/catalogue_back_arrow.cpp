/*
 * Returns a lambda that borrows the host, container and page, and decides at each press whether to
 * close the top route or switch the shell to the More page.
 */
#include "app/screens/catalogues/catalogue_back_arrow.h"

#include "app/shell/page_index.h"
#include "app/screen_context.h"

namespace vandrelle {
namespace {

bool isInTopRoute(const ModalHost& host, Gtk::Widget& page) {
  Gtk::Widget* top = host.topContent();
  // True when the top content is the page itself or contains it somewhere; with no top content,
  // never.
  return top && (&page == top || page.is_ancestor(*top));
}

}  // namespace

std::function<void()> catalogueBackAction(const ScreenContext& context, Gtk::Widget& page) {
  return [&host = context.modalHost(), &container = context.container(), &page] {
    if (isInTopRoute(host, page)) {
      host.dismissTop();
    } else {
      showPageIndex(container, page_index::kMore);
    }
  };
}

}  // namespace vandrelle
