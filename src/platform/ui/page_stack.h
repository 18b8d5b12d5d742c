#pragma once

#include <gtkmm/stack.h>

#include <string>

#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The pages of the shell: each switch shows a freshly built page with a short
// cross-fade, and the page it replaces is destroyed once the fade is over.
//
// Threads: main loop only.
class PageStack : public Gtk::Stack {
 public:
  static constexpr unsigned kFadeMs = 180;

  PageStack();

  // Shows managed `page` under `name`.
  void showPage(const std::string& name, Gtk::Widget& page);
  Gtk::Widget* currentPage() { return get_visible_child(); }

 protected:
  // The keyboard focus enters the shown page only: a page fading out is
  // still a child, and Tab reached its controls, unseen, during the fade.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  void dropHiddenPages();

  DroppedWidgets dropped_;
};

}  // namespace vandrelle
