/*
 * Holds the page stack and bottom bar, and shows whichever page `currentIndexProvider` names. Bar
 * clicks and Escape only write the provider, and its watch calls showPage. showPage swaps pages
 * and schedules the home page to be built ahead. The first draw queues the background work on
 * idle, and each hierarchy change moves the Escape handler to the current toplevel window.
 */
#include "app/shell/app_shell.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <string>

#include "app/shell/page_index.h"
#include "app/screen_context.h"
#include "app/shell/shell_pages.h"

namespace vandrelle {

AppShell::AppShell(const ScreenContext& context, ShellBackgroundWork work)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      work_(std::move(work)),
      secondFactorPrompt_(context),
      stack_(Gtk::manage(new PageStack())),
      scaffold_(*stack_, 0, [this](int item) { onItemSelected(item); }, shell_pages::navigationItems()) {
  set_name("app_shell");
  stack_->set_transition_duration(kCrossFadeMs);
  pack_start(scaffold_, Gtk::PACK_EXPAND_WIDGET);
  // Lifts snack bars above the bottom bar.
  context_.snackBarHost().setBottomInset(ResponsiveScaffold::kBarHeight);

  indexWatch_ = context_.container().watch(currentIndexProvider, [this] { onIndexChanged(); });
  // Shows the current page now rather than waiting for a change.
  onIndexChanged();
  show_all();

  // Connected after the default handler; it disconnects itself, so it fires once.
  firstDraw_ = signal_draw().connect(sigc::mem_fun(*this, &AppShell::onFirstDraw), true);
  signal_hierarchy_changed().connect(sigc::mem_fun(*this, &AppShell::onHierarchyChanged));
}

AppShell::~AppShell() {
  // The window outlives the shell, and a pending timeout would call into a destroyed shell.
  keyPress_.disconnect();
  homeAhead_.disconnect();
}

void AppShell::onItemSelected(int item) {
  if (auto page = shell_pages::pageOfItem(item)) showPageIndex(context_.container(), *page);
}

void AppShell::onIndexChanged() { showPage(context_.container().read(currentIndexProvider)); }

void AppShell::showPage(int index) {
  if (index == shownIndex_) return;
  shownIndex_ = index;
  // Drops a pending build-ahead so it never runs after a switch.
  homeAhead_.disconnect();
  stack_->showPage("page_" + std::to_string(index), pageFor(index));
  scaffold_.setSelectedIndex(shell_pages::highlightedItem(index));
  if (index != page_index::kHome && !readyHome_)
    homeAhead_ = Glib::signal_timeout().connect(
        [this] {
          buildHomeAhead();
          return false;
        },
        kHomeAheadDelayMs, Glib::PRIORITY_LOW);
}

Gtk::Widget& AppShell::pageFor(int index) {
  // release hands the managed page to the stack, leaving readyHome_ empty so the next switch away
  // builds a new one.
  if (index == page_index::kHome && readyHome_) return *readyHome_.release();
  return shell_pages::build(index, context_);
}

void AppShell::buildHomeAhead() {
  if (shownIndex_ != page_index::kHome && !readyHome_) readyHome_.reset(&shell_pages::build(page_index::kHome, context_));
}

bool AppShell::onFirstDraw(const Cairo::RefPtr<Cairo::Context>&) {
  firstDraw_.disconnect();
  // After the frame: the idle callback runs once this paint is over.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AppShell::startBackgroundWork));
  return false;
}

void AppShell::startBackgroundWork() {
  if (work_.startSyncLoop) work_.startSyncLoop();
  if (work_.checkForUpdate) work_.checkForUpdate(*this);
}

bool AppShell::onKeyPressed(GdkEventKey* event) {
  // While a modal is open, Escape is left to it; false lets other handlers see the key.
  if (event->keyval != GDK_KEY_Escape || context_.modalHost().depth() > 0) return false;
  auto target = shell_pages::backTarget(shownIndex_);
  if (!target) return false;
  showPageIndex(context_.container(), *target);
  return true;
}

void AppShell::onHierarchyChanged(Gtk::Widget*) {
  // Drops the handler on any previous window before joining the new toplevel; a non-window
  // toplevel leaves none.
  keyPress_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()))
    keyPress_ = window->signal_key_press_event().connect(sigc::mem_fun(*this, &AppShell::onKeyPressed), false);
}

}  // namespace vandrelle
