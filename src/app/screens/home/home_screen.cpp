#include "app/screens/home/home_screen.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "app/providers/providers.h"
#include "app/screens/home/accounts_carousel.h"
#include "app/screens/home/budget_progress_preview.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/empty_state_tutorial.h"
#include "app/screens/home/header_section.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/recent_transactions_list.h"
#include "app/screens/home/savings_goals_preview.h"
#include "app/screens/home/shown_value.h"
#include "app/widgets/max_width_frame.h"

namespace vandrelle {

HomeScreen::HomeScreen(const ScreenContext& context) : context_(context) {
  installHomeLook();
  set_name("home_screen");
  get_style_context()->add_class("vd-page");
  // F5 is heard on the window: the page itself never takes the focus, since
  // a container that can would keep Tab on itself and hide its buttons.
  signal_map().connect(sigc::mem_fun(*this, &HomeScreen::onMapped));
  signal_unmap().connect([this] { windowKeys_.disconnect(); });

  indicatorSpinner_.set_size_request(24, 24);
  indicatorSpinner_.get_accessible()->set_name("Refreshing");
  indicatorDisc_.get_style_context()->add_class("home-refresh");
  indicatorDisc_.add(indicatorSpinner_);
  indicator_.set_name("refresh_indicator");
  indicator_.set_halign(Gtk::ALIGN_CENTER);
  indicator_.set_valign(Gtk::ALIGN_START);
  indicator_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  indicator_.add(indicatorDisc_);
  add_overlay(indicator_);
  show_all();

  accountsWatch_ = context.container().watch(accountsProvider, [this] { showAccountsState(); });
  showAccountsState();
}

void HomeScreen::showAccountsState() {
  const auto* accounts = shownData(context_.container().read(accountsProvider));
  if (accounts && accounts->empty()) {
    showWelcome();
  } else {
    showDashboard(accounts != nullptr);
  }
}

void HomeScreen::showWelcome() {
  if (welcome_) return;
  clear();
  welcome_ = Gtk::manage(new EmptyStateTutorial(context_));
  add(*welcome_);
  welcome_->show_all();
}

void HomeScreen::showDashboard(bool accountsAtHand) {
  if (scroller_) return;
  clear();
  column_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 24));
  column_->set_name("home_dashboard");
  column_->get_style_context()->add_class("page-padding");
  column_->set_margin_bottom(kBottomRoom);
  // The store runs queries in the order asked: the header's and the recent
  // list's quick reads go before the reports behind the other sections.
  header_ = Gtk::manage(new HeaderSection(context_));
  recent_ = Gtk::manage(new RecentTransactionsList(context_));
  budgets_ = Gtk::manage(new BudgetProgressPreview(context_));
  goals_ = Gtk::manage(new SavingsGoalsPreview(context_));
  accounts_ = Gtk::manage(new AccountsCarousel(context_));
  for (Gtk::Widget* section : std::initializer_list<Gtk::Widget*>{header_, budgets_, goals_, accounts_, recent_})
    column_->pack_start(*section, Gtk::PACK_SHRINK);
  auto* frame = Gtk::manage(new MaxWidthFrame(kMaxWidth));
  frame->set_valign(Gtk::ALIGN_START);
  frame->add(*column_);
  scroller_ = Gtk::manage(new Gtk::ScrolledWindow());
  scroller_->set_name("home_scroller");
  scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_->add(*frame);
  // Scrolling on past the top is the pull that refreshes.
  scroller_->signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    if (edge == Gtk::POS_TOP) refresh();
  });
  if (accountsAtHand) {
    addCharts();
  } else {
    // While the store still loads (the program's start), the charts, which
    // lie below the first screen and cost the most to build, join once the
    // page has painted its first frame: that frame comes sooner and holds
    // what shows. Their cards start transparent, so they join unseen.
    firstDraw_ = scroller_->signal_draw().connect(sigc::mem_fun(*this, &HomeScreen::onDashboardDrawn), false);
  }
  add(*scroller_);
  scroller_->show();
  frame->show();
  column_->show();
}

bool HomeScreen::onDashboardDrawn(const Cairo::RefPtr<Cairo::Context>&) {
  firstDraw_.disconnect();
  // After the frame: the idle callback runs once this paint is over.
  chartsIdle_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &HomeScreen::addCharts));
  return false;
}

bool HomeScreen::addCharts() {
  if (!column_ || charts_) return false;
  charts_ = Gtk::manage(new ChartsSection(context_));
  column_->pack_start(*charts_, Gtk::PACK_SHRINK);
  column_->reorder_child(*charts_, 4);  // between the accounts and the recent transactions
  return false;
}

void HomeScreen::clear() {
  firstDraw_.disconnect();
  chartsIdle_.disconnect();
  column_ = nullptr;
  delete welcome_;
  welcome_ = nullptr;
  delete scroller_;
  scroller_ = nullptr;
  header_ = nullptr;
  budgets_ = nullptr;
  goals_ = nullptr;
  accounts_ = nullptr;
  charts_ = nullptr;
  recent_ = nullptr;
}

void HomeScreen::refresh() {
  if (refreshing()) return;
  indicatorSpinner_.start();
  indicator_.set_reveal_child(true);
  invalidateAll(context_.container());
  refreshTimer_ = Glib::signal_timeout().connect(
      [this] {
        onRefreshEnded();
        return false;
      },
      kRefreshTime.count());
}

void HomeScreen::onRefreshEnded() {
  refreshTimer_.disconnect();
  indicatorSpinner_.stop();
  indicator_.set_reveal_child(false);
}

// An overlay draws no background of its own: the page's comes from its style.
bool HomeScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  get_style_context()->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
  return Gtk::Overlay::on_draw(cr);
}

void HomeScreen::onMapped() {
  windowKeys_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()))
    windowKeys_ = window->signal_key_press_event().connect(sigc::mem_fun(*this, &HomeScreen::onWindowKeyPressed));
}

bool HomeScreen::onWindowKeyPressed(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_F5) return false;
  refresh();
  return true;
}

}  // namespace vandrelle
