#pragma once

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <memory>

#include "platform/ui/modal_host.h"

namespace vandrelle {

// What a flow started from a page needs of it: the modal host its dialogs go
// on, and whether the page is still on screen when a late step would show
// something over it. Cheap to copy; copies watch the same page.
//
// Threads: main loop only. The modal host outlives every flow (it is the
// window's root); the page may go at any time.
class PageContext {
 public:
  PageContext(ModalHost& modalHost, Gtk::Widget& page);

  ModalHost& modalHost() const { return modalHost_; }
  // The page still exists and is mapped.
  bool isShown() const;
  // The window the page is in, or null when the page is gone or not in one.
  Gtk::Window* window() const;

 private:
  // Forgets the page when GTK destroys it.
  class PageWatch;

  ModalHost& modalHost_;
  std::shared_ptr<PageWatch> page_;
};

}  // namespace vandrelle
