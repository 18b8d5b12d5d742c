#pragma once

#include <gtkmm/eventbox.h>

#include <memory>

#include "platform/async/liveness.h"
#include "platform/state/provider_container.h"

namespace vandrelle {

// The root scope of the state container around whichever root view start-up
// chose (the application or the error page): it owns the one container, in
// which every provider lives until the scope goes at exit.
//
// Threads: main loop only.
class RootScope : public Gtk::EventBox {
 public:
  explicit RootScope(std::unique_ptr<ProviderContainer> container);
  // The view goes before the container, so no watch outlives its provider.
  ~RootScope() override;

  ProviderContainer& container() { return *container_; }
  // Gone with the scope, first: for work that lands after the view may be.
  const Liveness& liveness() const { return liveness_; }
  // Shows managed `view` as the root view.
  void setView(Gtk::Widget& view);

 private:
  void destroyView();

  std::unique_ptr<ProviderContainer> container_;
  Liveness liveness_;
};

}  // namespace vandrelle
