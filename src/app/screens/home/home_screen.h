#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <chrono>

#include "app/screen_context.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class HeaderSection;
class BudgetProgressPreview;
class SavingsGoalsPreview;
class AccountsCarousel;
class ChartsSection;
class RecentTransactionsList;

// Page 0 of the shell, the home dashboard. While the accounts hold an empty
// list: the welcome page (EmptyStateTutorial) alone. Otherwise (accounts
// there, loading or failed): the six sections in one vertical scroll, with
// 100 pixels of room below, at most 1200 wide and centred. Each section
// watches its own providers; the page watches only the accounts.
//
// Refresh: scrolling on past the top of the page, or F5, shows the indicator
// (the primary colour on the surface), runs invalidateAll and ends the
// indicator kRefreshTime later; a refresh asked for meanwhile is the same.
// The page writes nothing itself.
//
// Named "home_screen"; "home_dashboard", "home_scroller", "refresh_indicator".
// Threads: main loop only.
class HomeScreen : public Gtk::Overlay {
 public:
  static constexpr int kMaxWidth = 1200;
  static constexpr int kBottomRoom = 100;
  static constexpr std::chrono::milliseconds kRefreshTime{600};

  explicit HomeScreen(const ScreenContext& context);

  void refresh();
  bool refreshing() const { return refreshTimer_.connected(); }
  bool showsWelcome() const { return welcome_ != nullptr; }

  // The sections while the dashboard shows, else null.
  HeaderSection* header() const { return header_; }
  BudgetProgressPreview* budgets() const { return budgets_; }
  SavingsGoalsPreview* goals() const { return goals_; }
  AccountsCarousel* accounts() const { return accounts_; }
  // Built with the dashboard when the accounts are at hand, else once the
  // dashboard has painted its first frame; null until then.
  ChartsSection* charts() const { return charts_; }
  RecentTransactionsList* recent() const { return recent_; }
  Gtk::ScrolledWindow* scroller() const { return scroller_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // Signal handlers
  void onRefreshEnded();
  void onMapped();
  bool onWindowKeyPressed(GdkEventKey* event);
  bool onDashboardDrawn(const Cairo::RefPtr<Cairo::Context>& cr);
  bool addCharts();

  // Rebuild from state
  void showAccountsState();
  void showWelcome();
  void showDashboard(bool accountsAtHand);
  void clear();

  const ScreenContext& context_;
  ScopedConnection accountsWatch_;
  ScopedConnection refreshTimer_;
  sigc::connection windowKeys_;  // F5 while the page is shown
  sigc::connection firstDraw_;   // until the dashboard's first frame
  sigc::connection chartsIdle_;  // the charts joining after it

  // Widgets
  Gtk::Widget* welcome_ = nullptr;        // managed by this overlay while shown
  Gtk::ScrolledWindow* scroller_ = nullptr;  // managed by this overlay while shown
  Gtk::Box* column_ = nullptr;               // the sections' column, in the scroller
  HeaderSection* header_ = nullptr;          // the sections: managed by the scroller's column
  BudgetProgressPreview* budgets_ = nullptr;
  SavingsGoalsPreview* goals_ = nullptr;
  AccountsCarousel* accounts_ = nullptr;
  ChartsSection* charts_ = nullptr;
  RecentTransactionsList* recent_ = nullptr;
  Gtk::Revealer indicator_;
  Gtk::Box indicatorDisc_;
  Gtk::Spinner indicatorSpinner_;
};

}  // namespace vandrelle
