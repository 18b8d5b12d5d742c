/*
 * Builds one account's page column once, in the constructor, and then keeps two parts live: the
 * trend chart, which showTrend redraws whenever the account's monthly series or the base currency
 * changes, and the name, card and holdings section, which setAccount refreshes from a newer
 * record. The account's group, fixed at construction, picks the lower section through
 * groupSection. Most widgets are managed by their GTK parents; the chart alone is held in trend_
 * and is taken out of trendSlot_ before it is dropped.
 */
#include "app/screens/accounts/account_page_body.h"

#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/account_holdings_section.h"
#include "app/screens/accounts/account_transactions_section.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

using account_detail::AccountGroup;

constexpr std::uint32_t kMoneyIcon = 0xE227;  // attach_money
constexpr int kMaxWidth = 800;
constexpr EntranceMotion kCardEntrance{.duration = std::chrono::milliseconds(500), .slideY = 0.1};
// Bottom margin of the column, so the last row can scroll clear of the floating button over the
// page.
constexpr int kRoomForButton = 100;

}  // namespace

AccountPageBody::AccountPageBody(const ScreenContext& context, const Account& account)
    : context_(context),
      accountId_(account.id()),
      accountName_(account.name()),
      group_(account_detail::accountGroupOf(account.type())),
      frame_(kMaxWidth),
      name_(account.name()),
      card_(Gtk::manage(new AccountBalanceCard(account))) {
  set_name("account_page");
  // Only vertical scrolling; the column never scrolls sideways.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_overlay_scrolling(true);
  column_.get_style_context()->add_class("page-padding");
  column_.set_margin_bottom(kRoomForButton);
  column_.pack_start(header(), Gtk::PACK_SHRINK);
  // The entrance, not column_, holds the card, which is why card_ is a plain pointer.
  auto* cardEntrance = Gtk::manage(new Entrance(*card_, kCardEntrance));
  cardEntrance->set_margin_top(20);
  column_.pack_start(*cardEntrance, Gtk::PACK_SHRINK);
  trendSlot_.set_margin_top(24);
  // No-show-all keeps show_all from revealing the empty slot; only showTrend shows it, once it
  // holds a chart.
  trendSlot_.set_no_show_all(true);
  column_.pack_start(trendSlot_, Gtk::PACK_SHRINK);
  // groupSection reads group_, which the initializer list has already set.
  Gtk::Widget& section = groupSection(account);
  section.set_margin_top(24);
  column_.pack_start(section, Gtk::PACK_SHRINK);
  frame_.set_valign(Gtk::ALIGN_START);
  frame_.add(column_);
  scrollColumn_.setChild(frame_);
  add(scrollColumn_);
  show_all();

  ProviderContainer& container = context.container();
  // Both watches call showTrend, so a new series or a new base currency updates the chart; the
  // direct call after them draws the present state.
  trendWatch_ = container.watch(monthlyCashFlowForAccountProvider(accountId_), [this] { showTrend(); });
  currencyWatch_ = container.watch(baseCurrencyProvider, [this] { showTrend(); });
  showTrend();
}

AccountPageBody::~AccountPageBody() {
  // Disconnecting first stops a late notification from calling showTrend on a page whose widgets
  // are being destroyed.
  trendWatch_.disconnect();
  currencyWatch_.disconnect();
}

Gtk::Widget& AccountPageBody::header() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* back = Gtk::manage(new Gtk::Button());
  back->set_name("back_button");
  back->get_style_context()->add_class("account-back");
  back->add(*Gtk::manage(new MaterialIcon(MaterialIcon::kArrowBack, 18)));
  back->get_accessible()->set_name("Back");
  back->set_tooltip_text("Back");
  back->set_valign(Gtk::ALIGN_CENTER);
  // The click handler captures the container, not this, so it needs nothing from the page when it
  // runs.
  ProviderContainer& container = context_.container();
  // Always to the net-worth page, wherever the user came from.
  back->signal_clicked().connect([&container] { showPageIndex(container, page_index::kNetWorth); });
  row->pack_start(*back, Gtk::PACK_SHRINK);
  name_.set_name("account_name");
  name_.get_style_context()->add_class("account-name");
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  // The name takes the spare width and is cut with an ellipsis, so a long name never widens the
  // row.
  row->pack_start(name_, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

Gtk::Widget& AccountPageBody::groupSection(const Account& account) {
  // cash gets a transactions section on the account id; holdings and liabilities share
  // AccountHoldingsSection, whose caption tells them apart, kept in holdings_ so setAccount can
  // pass newer records on; bareBalance falls through to the note.
  switch (group_) {
    case AccountGroup::cash:
      return *Gtk::manage(new AccountTransactionsSection(context_, accountId_));
    case AccountGroup::holdings:
    case AccountGroup::liabilities:
      holdings_ = Gtk::manage(new AccountHoldingsSection(context_, account));
      return *holdings_;
    case AccountGroup::bareBalance:
      break;
  }
  return bareBalanceNote();
}

Gtk::Widget& AccountPageBody::bareBalanceNote() {
  auto* note = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  note->set_name("bare_balance_note");
  note->set_margin_top(24);
  auto* icon = Gtk::manage(new MaterialIcon(kMoneyIcon, 48));
  icon->get_style_context()->add_class("bare-balance-icon");
  note->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::manage(new Gtk::Label(kBareBalanceText));
  text->set_name("bare_balance_text");
  text->get_style_context()->add_class("bare-balance-text");
  auto* hint = Gtk::manage(new Gtk::Label(kBareBalanceHint));
  hint->set_name("bare_balance_hint");
  hint->get_style_context()->add_class("bare-balance-hint");
  for (Gtk::Label* label : {text, hint}) {
    label->set_line_wrap(true);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    note->pack_start(*label, Gtk::PACK_SHRINK);
  }
  // The note enters with kTrendDelay, the same delay the chart gets.
  return *Gtk::manage(new Entrance(*note, EntranceMotion{.delay = kTrendDelay}));
}

void AccountPageBody::setAccount(const Account& account) {
  // The chart takes its subtitle only when built, so a renamed account drops the chart and
  // showTrend at the end builds a new one.
  if (account.name() != accountName_ && trend_) {  // its subtitle is the name
    trendSlot_.remove(*trend_);
    trend_.reset();
  }
  // accountName_ must be updated before showTrend, which passes it as the new chart's subtitle.
  accountName_ = account.name();
  name_.set_text(account.name());
  card_->setAccount(account);
  if (holdings_) holdings_->setAccount(account);
  showTrend();
}

void AccountPageBody::showTrend() {
  ProviderContainer& container = context_.container();
  // The series is read from the container on each call, so the watchers and setAccount need pass
  // nothing.
  const auto& series = container.read(monthlyCashFlowForAccountProvider(accountId_));
  // A line needs two months: one month of data, an error or a series still loading hides the slot
  // and drops any chart.
  const bool drawn = series.hasValue() && !series.hasError() && series.value().size() >= 2;
  if (!drawn) {
    if (trend_) trendSlot_.remove(*trend_);
    trend_.reset();
    trendSlot_.hide();
    return;
  }
  const std::string currency = container.read(baseCurrencyProvider);
  // An existing chart is updated in place with the new series and currency rather than rebuilt.
  if (trend_) {
    trend_->setSeries(series.value(), currency);
    return;
  }
  // Built the first time the series qualifies, titled kTrendTitle, subtitled with the account's
  // name and without the filter; then packed and the slot shown.
  trend_ = std::make_unique<NetWorthChart>(
      context_, NetWorthChart::Inputs{.series = series.value(), .currency = currency, .title = kTrendTitle,
                                      .subtitle = accountName_, .showFilter = false, .entranceDelay = kTrendDelay});
  trendSlot_.pack_start(*trend_, Gtk::PACK_SHRINK);
  trend_->show_all();
  trendSlot_.show();
}

}  // namespace vandrelle
