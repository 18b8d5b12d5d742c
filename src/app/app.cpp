/*
 * Builds the root widget and keeps its theme in step with themeModeProvider. The constructor
 * applies the theme once without animation; after that, the provider watch and systemTheme_ both
 * call onThemeModeChanged, which animates the change through ThemeHost. The lock screen sits in
 * the modal host and builds the navigation shell through makeShell.
 */
#include "app/app.h"

#include <glibmm/miscutils.h>

#include "app/shell/app_shell.h"
#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/screens/auth/lock_screen.h"

namespace vandrelle {
namespace {

// Returns one of the two function-static themes, so ThemeHost is always handed a reference that
// outlives the call.
const ThemeData& themeFor(ThemeMode mode) {
  return SystemTheme::showsDark(mode) ? AppTheme::darkTheme() : AppTheme::lightTheme();
}

}  // namespace

VandrelleApp::VandrelleApp(ProviderContainer& container, ShellBackgroundWork shellWork)
    : shellWork_(std::move(shellWork)),
      context_(modalHost_, snackBarHost_, container, [this] { replaceShell(); }),
      lock_(nullptr),
      systemTheme_([this] { onThemeModeChanged(); }) {
  set_name("vandrelle_app");
  Glib::set_application_name(kApplicationName);
  showTheme(false);
  themeWatch_ = container.watch(themeModeProvider, [this] { onThemeModeChanged(); });

  lock_ = Gtk::manage(new LockScreen([this] { return makeShell(); }));
  modalHost_.setContent(*lock_);
  modalHost_.setTopmost(snackBarHost_);
  add(modalHost_);
  show_all();
}

VandrelleApp::~VandrelleApp() = default;

// Null whenever the lock's current child is not an AppShell, since the cast fails then.
AppShell* VandrelleApp::shell() { return dynamic_cast<AppShell*>(lock_->child()); }

void VandrelleApp::onThemeModeChanged() { showTheme(true); }

void VandrelleApp::showTheme(bool animate) {
  const ThemeData& theme = themeFor(context_.container().read(themeModeProvider));
  if (animate) {
    ThemeHost::instance().changeTo(theme);
  } else {
    ThemeHost::instance().apply(theme);
  }
}

Gtk::Widget* VandrelleApp::makeShell() { return Gtk::manage(new AppShell(context_, shellWork_)); }

void VandrelleApp::replaceShell() {
  modalHost_.dismissAll();
  lock_->replaceChild();
}

}  // namespace vandrelle
