#include "app/root_scope.h"

namespace vandrelle {

RootScope::RootScope(std::unique_ptr<ProviderContainer> container) : container_(std::move(container)) {
  set_name("root_scope");
}

RootScope::~RootScope() { destroyView(); }

void RootScope::setView(Gtk::Widget& view) {
  destroyView();
  add(view);
  view.show();
}

// Removing alone would leave the managed view alive in gtkmm, watching a
// container about to go.
void RootScope::destroyView() {
  Gtk::Widget* view = get_child();
  if (!view) return;
  remove();
  delete view;
}

}  // namespace vandrelle
