#pragma once

#include <functional>
#include <utility>

#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

namespace vandrelle {

// What the root hands every page and sheet: the one modal host, the one
// snack-bar host and the root scope of the state container, so screens open
// routes, report outcomes and read state without globals.
//
// Ownership: borrows all three from the root, which outlives every screen.
// Threads: main loop only.
class ScreenContext {
 public:
  ScreenContext(ModalHost& modalHost, SnackBarHost& snackBarHost, ProviderContainer& container,
                std::function<void()> replaceShell = {})
      : modalHost_(modalHost), snackBarHost_(snackBarHost), container_(container),
        replaceShell_(std::move(replaceShell)) {}
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;

  ModalHost& modalHost() const { return modalHost_; }
  SnackBarHost& snackBarHost() const { return snackBarHost_; }
  ProviderContainer& container() const { return container_; }

  // Closes every route and puts a new navigation shell in place of the
  // current one (after a second-factor check or a sign-in with nothing to
  // return to); the new shell starts its background work again. Does nothing
  // where the root has no shell to replace.
  void replaceShell() const {
    if (replaceShell_) replaceShell_();
  }

 private:
  ModalHost& modalHost_;
  SnackBarHost& snackBarHost_;
  ProviderContainer& container_;
  std::function<void()> replaceShell_;
};

}  // namespace vandrelle
