#pragma once

#include <gtkmm/widget.h>

#include "app/screen_context.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

namespace vandrelle::testkit {

// What the root hands a page, for testing one page alone: a modal host with
// the page as its content, the snack-bar host above every route and a
// container of its own. Counts the requests to replace the shell.
class TestScreenContext {
 public:
  TestScreenContext();

  const ScreenContext& context() const { return context_; }
  ModalHost& modalHost() { return modalHost_; }
  SnackBarHost& snackBarHost() { return snackBarHost_; }
  ProviderContainer& container() { return container_; }
  int shellReplacements() const { return shellReplacements_; }

  // Shows managed `page` below every route; the modal host is what a test
  // puts into its window.
  void setPage(Gtk::Widget& page) { modalHost_.setContent(page); }

 private:
  int shellReplacements_ = 0;
  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
};

}  // namespace vandrelle::testkit
