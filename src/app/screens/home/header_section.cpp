/*
 * Builds the dashboard head and switches its composition panel between three parts. Construction
 * packs the animated title row, a OneShownBox holding the spinner, the error label and the
 * PiggyBankChart, and a homogeneous row of shortcut cards. It then follows the accounts and
 * holdings providers, while rate changes arrive through BaseRatesWatch. Each rebuild reads both
 * providers and shows exactly one part of the panel.
 */
#include "app/screens/home/header_section.h"

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/home/gradient_title.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/shown_value.h"
#include "app/widgets/async_section.h"
#include "app/widgets/entrance.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/interactive_glow.h"
#include "app/widgets/material_icon.h"
#include "platform/clock/clock.h"
#include "platform/format/date_text.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

// Shared by the card's corners and the glow around it, so the highlight follows the card's
// outline.
constexpr double kShortcutRadius = 14;
constexpr int kShortcutGap = 10;
constexpr EntranceMotion kTitleMotion{.duration = std::chrono::milliseconds(400)};

struct Shortcut {
  const char* name;
  std::uint32_t icon;
  const char* iconColour;
  const char* title;
  const char* caption;
  int page;
};

// One card per entry, laid out in this order with equal widths.
constexpr Shortcut kShortcuts[] = {
    {"shortcut_budgeting", MaterialIcon::kPieChart, "@vd_primary", "Budgeting", "See budgets & cashflow",
     page_index::kBudgeting},
    {"shortcut_net_worth", MaterialIcon::kWallet, "@vd_iconSecondary", "Net Worth", "Accounts & investments", page_index::kNetWorth},
};

Gtk::Widget& shortcutCard(const Shortcut& shortcut, ProviderContainer& container) {
  auto* card = Gtk::manage(new GlassCard(kShortcutRadius, 14, 6));
  auto* icon = Gtk::manage(new MaterialIcon(shortcut.icon, 24));
  icon->set_halign(Gtk::ALIGN_START);
  addWidgetCss(*icon, std::string("color: ") + shortcut.iconColour + ";");
  card->pack_start(*icon, Gtk::PACK_SHRINK);
  card->pack_start(homeLabel(shortcut.title, "home-shortcut-title", true), Gtk::PACK_SHRINK);
  card->pack_start(homeLabel(shortcut.caption, "home-shortcut-caption", true), Gtk::PACK_SHRINK);
  // The glow wraps the card and becomes its click target; the page index is copied into the
  // lambda, while the container is captured by reference.
  auto* glow = Gtk::manage(new InteractiveGlow(
      *card, [&container, page = shortcut.page] { showPageIndex(container, page); }, kShortcutRadius));
  glow->set_name(shortcut.name);
  // Screen readers hear the title and caption joined, e.g. "Budgeting, See budgets & cashflow".
  glow->get_accessible()->set_name(std::string(shortcut.title) + ", " + shortcut.caption);
  return *glow;
}

Gtk::Widget& titleRow() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  row->pack_start(*Gtk::manage(new GradientTitle("Vandrelle")), Gtk::PACK_SHRINK);
  // Formatted from the clock once, when the row is built.
  auto& date = homeLabel(formatDateSkeleton(Clock::now(), "yMMMd"), "home-date");
  date.set_name("home_date");
  row->pack_start(date, Gtk::PACK_SHRINK);
  return *Gtk::manage(new Entrance(*row, kTitleMotion));
}

}  // namespace

HeaderSection::HeaderSection(const ScreenContext& context)
    : HomeSection(context, 20), rates_(context.container(), [this] { rebuildNow(); }), chart_(context) {
  set_name("header_section");
  pack_start(titleRow(), Gtk::PACK_SHRINK);

  spinner_.set_name("composition_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.get_accessible()->set_name("Loading");
  // Width -1 leaves the width to the layout; the fixed height holds the panel's place while the
  // lists load.
  spinnerBox_.set_size_request(-1, kSpinnerHeight);
  spinnerBox_.set_center_widget(spinner_);
  error_.set_name("composition_error");
  error_.get_style_context()->add_class("async-error");
  error_.set_line_wrap(true);
  error_.set_xalign(0);
  panel_.addPart(spinnerBox_, "spinner");
  panel_.addPart(error_, "error");
  panel_.addPart(chart_, "chart");
  pack_start(panel_, Gtk::PACK_SHRINK);

  auto* shortcuts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, kShortcutGap));
  shortcuts->set_homogeneous(true);
  for (const auto& shortcut : kShortcuts)
    shortcuts->pack_start(shortcutCard(shortcut, context.container()), Gtk::PACK_EXPAND_WIDGET);
  pack_start(*shortcuts, Gtk::PACK_SHRINK);

  follow(accountsProvider);
  follow(investmentHoldingsProvider);
  showAndBuild(false);
}

void HeaderSection::rebuild() {
  const auto& accounts = container().read(accountsProvider);
  const auto& holdings = container().read(investmentHoldingsProvider);
  // Order matters: an accounts failure wins, and a holdings failure counts only once the accounts
  // are there. E.g. accounts loading with holdings failed shows the spinner, not the error.
  if (hasFailed(accounts)) return showError(accounts.error());
  const auto* accountList = shownData(accounts);
  if (accountList && hasFailed(holdings)) return showError(holdings.error());
  const auto* holdingList = shownData(holdings);
  // Reached with no failure picked above: either list still loading shows the spinner, which is
  // started before its part is shown.
  if (!accountList || !holdingList) {
    spinner_.start();
    panel_.showPart("spinner");
    return;
  }
  // The spinner is stopped whenever another part shows, here and in showError.
  spinner_.stop();
  chart_.setInputs(*accountList, *holdingList, rates_.base(), rates_.rates());
  panel_.showPart("chart");
}

// Used for either provider's failure; the text comes from AsyncSectionFrame::errorText, the same
// wording the async sections use.
void HeaderSection::showError(std::exception_ptr error) {
  spinner_.stop();
  error_.set_text(AsyncSectionFrame::errorText(error));
  panel_.showPart("error");
}

}  // namespace vandrelle
