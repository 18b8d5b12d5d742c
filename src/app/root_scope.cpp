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
// container about to go. When the window destroyed the scope, GTK already
// took the view with it and the scope has no GObject left to ask.
void RootScope::destroyView() {
  if (!gobj()) return;
  Gtk::Widget* view = get_child();
  if (!view) return;
  remove();
  delete view;
}

}  // namespace vandrelle
