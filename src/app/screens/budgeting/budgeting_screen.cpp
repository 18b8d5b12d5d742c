#include "app/screens/budgeting/budgeting_screen.h"

#include <gtkmm/cssprovider.h>

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/new_budget_sheet.h"
#include "app/screens/budgeting/new_goal_sheet.h"
#include "app/screens/budgeting/overview_tab.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/budgeting/transactions_tab.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/max_width_frame.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr unsigned kTitleFadeMs = 400;
constexpr int kFabRoom = 88;  // below the last block, so the floating button covers nothing

enum Tab { kOverview = 0, kBudgets = 1, kTransactions = 2, kGoals = 3 };
constexpr const char* kTabNames[] = {"Overview", "Budgets", "Transactions", "Goals"};
// What the floating button adds on each tab (none on the overview).
constexpr const char* kAddNames[] = {"", "New Budget", "Add Transaction", "New Savings Goal"};

std::vector<SegmentedChoice::Segment> tabSegments() {
  std::vector<SegmentedChoice::Segment> segments;
  for (const char* name : kTabNames) segments.push_back({.label = name});
  return segments;
}

// The pills: transparent with the secondary text colour, the selected one
// filled with the primary colour and its label in the background colour.
void stylePills(SegmentedChoice& tabs) {
  static const Glib::RefPtr<Gtk::CssProvider> rules = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(
        "button.segment { min-height: 36px; border-radius: 10px; padding: 0 2px; }"
        "button.segment:not(.selected) { background-color: transparent; border-color: transparent; }"
        "button.segment label { font-size: 13px; font-weight: 600; }"
        "button.segment:not(.selected) label { color: @vd_textSecondary; }"
        "button.segment.selected label { color: @vd_background; font-weight: 600; }");
    return provider;
  }();
  for (std::size_t i = 0; i < std::size(kTabNames); ++i) {
    auto& pill = tabs.segment(i);
    pill.get_style_context()->add_provider(rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (auto* label = dynamic_cast<Gtk::Label*>(pill.get_child())) {
      label->get_style_context()->add_provider(rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      label->set_ellipsize(Pango::ELLIPSIZE_END);  // a narrow window shortens a label rather than widen the page
    }
  }
}

Gtk::Widget& placeholderTab(int tab) {
  auto* label = Gtk::manage(new Gtk::Label(kTabNames[tab]));
  label->set_name("tab_placeholder");
  label->set_margin_top(48);
  addWidgetCss(*label, "font-size: 18px; font-weight: 700; color: @vd_textSecondary;");
  return *label;
}

}  // namespace

BudgetingScreen::BudgetingScreen(const ScreenContext& context)
    : context_(context),
      automation_(std::make_unique<GoalAutomation>(context.container())),
      subtitle_("Plan, track and review your spending in one place."),
      tabs_("budgeting_tabs", tabSegments(), 0, [this](std::size_t position) {
        budgetingTabProvider.notifierIn(context_.container()).setState(static_cast<int>(position));
      }) {
  set_name("budgeting_screen");
  get_style_context()->add_class("vd-page");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);

  auto* title = Gtk::manage(new Gtk::Label("Budgeting"));
  title->set_name("page_title");
  title->set_xalign(0);
  addWidgetCss(*title, "font-size: 26px; font-weight: 800; color: @vd_textPrimary;");
  title_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  title_.set_transition_duration(kTitleFadeMs);
  title_.add(*title);
  title_.signal_map().connect([this] { title_.set_reveal_child(true); });
  subtitle_.set_name("budgeting_subtitle");
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  subtitle_.set_margin_top(6);
  addWidgetCss(subtitle_, "font-size: 14px; color: @vd_textSecondary;");

  tabs_.set_homogeneous(true);
  tabs_.set_spacing(2);
  stylePills(tabs_);
  addWidgetCss(tabs_, "background-color: @vd_surfaceRaised; border-radius: 14px; padding: 3px;");
  auto* tabBar = Gtk::manage(new MaxWidthFrame(kTabBarMaxWidth));
  tabBar->add(tabs_);
  tabBar->set_margin_top(24);
  tabBar->set_margin_bottom(24);

  tabContent_.set_name("budgeting_tab_content");
  tabContent_.set_margin_bottom(kFabRoom);
  column_.get_style_context()->add_class("page-padding");
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  column_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  column_.pack_start(*tabBar, Gtk::PACK_SHRINK);
  column_.pack_start(tabContent_, Gtk::PACK_SHRINK);
  auto* frame = Gtk::manage(new MaxWidthFrame(kMaxWidth));
  frame->set_valign(Gtk::ALIGN_START);
  frame->add(column_);
  scroller_.add(*frame);
  add(scroller_);

  ProviderContainer& container = context.container();
  tabWatch_ = container.watch(budgetingTabProvider, [this] { showTab(); });
  reportWatch_ = container.watch(monthlyReportProvider, [this] { showOverviewInputs(); });
  spendingWatch_ = container.watch(spendingByCategoryProvider, [this] { showOverviewInputs(); });
  incomeWatch_ = container.watch(incomeByCategoryProvider, [this] { showOverviewInputs(); });
  parentWatch_ = signal_parent_changed().connect([this](Gtk::Widget*) {
    if (!get_parent()) leave();
  });
  show_all();
  showTab();
}

BudgetingScreen::~BudgetingScreen() = default;

void BudgetingScreen::showTab() {
  tab_ = std::clamp(context_.container().read(budgetingTabProvider), 0, static_cast<int>(std::size(kTabNames)) - 1);
  tabs_.select(static_cast<std::size_t>(tab_));
  clearTab();
  if (tab_ == kOverview) {
    overview_ = Gtk::manage(new OverviewTab(context_));
    tabContent_.pack_start(*overview_, Gtk::PACK_SHRINK);
    showOverviewInputs();
  } else if (tab_ == kTransactions) {
    tabContent_.pack_start(*Gtk::manage(new TransactionsTab(context_)), Gtk::PACK_SHRINK);
  } else {
    tabContent_.pack_start(placeholderTab(tab_), Gtk::PACK_SHRINK);
  }
  tabContent_.show_all();
  if (tab_ != kOverview) {
    addButton_ = Gtk::manage(new FloatingAddButton([this] { onAdd(); }, kAddNames[tab_]));
    add_overlay(*addButton_);
    addButton_->show_all();
  }
}

// A removed managed widget stays alive in gtkmm, so the old tab is deleted.
void BudgetingScreen::clearTab() {
  for (Gtk::Widget* child : tabContent_.get_children()) {
    tabContent_.remove(*child);
    delete child;
  }
  overview_ = nullptr;
  if (addButton_) {
    Gtk::Container::remove(*addButton_);
    delete addButton_;
    addButton_ = nullptr;
  }
}

void BudgetingScreen::leave() {
  tabWatch_.disconnect();
  reportWatch_.disconnect();
  spendingWatch_.disconnect();
  incomeWatch_.disconnect();
  automation_.reset();
  clearTab();
}

void BudgetingScreen::showOverviewInputs() {
  if (!overview_) return;
  ProviderContainer& container = context_.container();
  overview_->show({.report = container.read(monthlyReportProvider),
                   .spending = container.read(spendingByCategoryProvider),
                   .income = container.read(incomeByCategoryProvider)});
}

void BudgetingScreen::onAdd() {
  switch (tab_) {
    case kBudgets: return showNewBudgetSheet(context_);
    case kTransactions: return showAddTransaction();
    case kGoals: return showNewGoalSheet(context_);
    default: return;
  }
}

void BudgetingScreen::showAddTransaction() {
  const auto& accounts = context_.container().read(accountsProvider);
  if (!accounts.hasValue() || accounts.hasError()) return;
  const auto offered = planning_sheet_rules::transactionTabAccounts(accounts.value());
  if (offered.empty()) return;
  showAddTransactionSheet(context_, offered);
}

}  // namespace vandrelle
