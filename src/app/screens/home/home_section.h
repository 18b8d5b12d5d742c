#pragma once

#include <gtkmm/box.h>

#include <vector>

#include "app/screen_context.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// One section of the dashboard: a column that watches only the providers it
// reads and rebuilds itself when one of them changes, so a change rebuilds
// only the sections that read it. `builds` counts the rebuilds.
//
// A derived section follows its providers in its constructor and ends it
// with `showAndBuild`.
//
// Threads: main loop only.
class HomeSection : public Gtk::Box {
 public:
  int builds() const { return builds_; }

 protected:
  HomeSection(const ScreenContext& context, int spacing);

  template <class P>
  void follow(const P& provider) {
    watches_.emplace_back(context_.container().watch(provider, [this] { rebuildNow(); }));
  }
  // Shows every part and builds once; with `shownByData` the section's own
  // visibility is then left to its rebuilds, whatever a parent's show_all does.
  void showAndBuild(bool shownByData);
  void rebuildNow();
  virtual void rebuild() = 0;

  const ScreenContext& context() const { return context_; }
  ProviderContainer& container() const { return context_.container(); }

 private:
  const ScreenContext& context_;
  std::vector<ScopedConnection> watches_;
  int builds_ = 0;
};

// Destroys every child of `container`, as a rebuild replaces them (a managed
// child only removed would live on).
void deleteChildren(Gtk::Container& container);

}  // namespace vandrelle
