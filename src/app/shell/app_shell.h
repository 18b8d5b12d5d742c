#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "app/screens/auth/second_factor_prompt.h"
#include "app/shell/shell_background_work.h"
#include "app/widgets/responsive_scaffold.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/page_stack.h"

namespace vandrelle {

class ScreenContext;

// The main screen once the lock lets the user in: the page of
// `currentIndexProvider` above the bottom bar. Each change of the index
// builds that page afresh and cross-fades to it over kCrossFadeMs, dropping
// the old page and its state; selecting the item already shown changes
// nothing. Escape on a page with a back arrow goes where the arrow goes.
//
// The home page, the one most switched to and the longest to build, is
// built ahead while another page shows, once that page's fade and entrances
// are over (kHomeAheadDelayMs after the switch): kept out of the window, never
// shown before, it is the fresh page the next switch to Home shows.
//
// After its first frame the shell starts its background work (the sync
// loop, then the update check); every new shell does so again. While it
// lives, a session that the sync engine finds awaiting its second factor is
// led to the verification page (SecondFactorPrompt).
//
// Widgets named "app_shell", "page_stack", pages "page_<index>".
//
// Threads: main loop only. Borrows the context, which outlives it.
class AppShell : public Gtk::Box {
 public:
  static constexpr unsigned kCrossFadeMs = 300;
  static constexpr unsigned kHomeAheadDelayMs = 1000;

  AppShell(const ScreenContext& context, ShellBackgroundWork work);
  ~AppShell() override;

  const ScreenContext& context() const { return context_; }
  int shownIndex() const { return shownIndex_; }
  PageStack& pageStack() { return *stack_; }
  ResponsiveScaffold& scaffold() { return scaffold_; }
  bool homeBuiltAhead() const { return readyHome_ != nullptr; }

 private:
  // Signal handlers
  void onItemSelected(int item);
  void onIndexChanged();
  bool onFirstDraw(const Cairo::RefPtr<Cairo::Context>&);
  bool onKeyPressed(GdkEventKey* event);
  void onHierarchyChanged(Gtk::Widget* previousToplevel);
  void startBackgroundWork();

  // Rebuild from state
  void showPage(int index);
  Gtk::Widget& pageFor(int index);
  void buildHomeAhead();

  const ScreenContext& context_;
  ShellBackgroundWork work_;
  int shownIndex_ = -1;
  ScopedConnection indexWatch_;
  SecondFactorPrompt secondFactorPrompt_;
  sigc::connection firstDraw_;
  sigc::connection keyPress_;
  sigc::connection homeAhead_;
  std::unique_ptr<Gtk::Widget> readyHome_;  // a managed home page built ahead, in no container

  // Widgets
  PageStack* stack_;  // managed by scaffold_
  ResponsiveScaffold scaffold_;
};

}  // namespace vandrelle
