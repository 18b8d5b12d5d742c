#pragma once

#include <gtkmm/eventbox.h>

#include "app/widgets/system_theme.h"
#include "app/screen_context.h"
#include "app/shell/shell_background_work.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

namespace vandrelle {

class AppShell;
class LockScreen;

// The root application: the application name "Vandrelle" (the window keeps
// its own title), the light or dark theme of `themeModeProvider` (watched; a
// change animates over 200 ms; "system" follows the desktop), the one modal
// host and snack-bar host, and as its first page the app lock around the
// navigation shell.
//
// Threads: main loop only. Borrows the container of the root scope.
class VandrelleApp : public Gtk::EventBox {
 public:
  static constexpr char kApplicationName[] = "Vandrelle";

  VandrelleApp(ProviderContainer& container, ShellBackgroundWork shellWork);
  ~VandrelleApp() override;

  const ScreenContext& context() const { return context_; }
  ModalHost& modalHost() { return modalHost_; }
  SnackBarHost& snackBarHost() { return snackBarHost_; }
  LockScreen& lockScreen() { return *lock_; }
  // The navigation shell, once the lock has let the user in.
  AppShell* shell();

 private:
  // Signal handlers
  void onThemeModeChanged();

  // Rebuild from state
  void showTheme(bool animate);
  Gtk::Widget* makeShell();
  void replaceShell();

  ShellBackgroundWork shellWork_;

  // Before the hosts it borrows: the pages they destroy at exit still read it.
  ScreenContext context_;

  // Widgets
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  LockScreen* lock_;  // managed by modalHost_

  ScopedConnection themeWatch_;
  SystemTheme systemTheme_;
};

}  // namespace vandrelle
