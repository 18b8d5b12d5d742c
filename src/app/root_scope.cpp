#include "app/root_scope.h"

namespace vandrelle {

RootScope::RootScope(std::unique_ptr<ProviderContainer> container) : container_(std::move(container)) {
  set_name("root_scope");
}

RootScope::~RootScope() {
  if (get_child()) remove();
}

void RootScope::setView(Gtk::Widget& view) {
  if (get_child()) remove();
  add(view);
  view.show();
}

}  // namespace vandrelle
