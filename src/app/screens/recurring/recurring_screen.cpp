/*
 * Builds the recurring-transactions page and sends each series card's menu action to the sheet,
 * the database or a confirmation dialog. list_ receives every value of
 * recurringTransactionsProvider and hands loaded data to buildList, which rebuilds all the cards.
 * Actions that change data run as awaited steps and finish with invalidateAll on the container.
 * Every failure goes to logFailure.
 */
#include "app/screens/recurring/recurring_screen.h"

#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/recurring/recurring_series_card.h"
#include "app/screens/recurring/recurring_sheet.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/empty_state_card.h"
#include "app/widgets/entrance.h"
#include "app/widgets/page_header.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kRepeatIcon = 0xE040;
constexpr int kBlockGap = 16;
constexpr int kSeriesCardGap = 12;

// Every failure on this page, from the sheet or from a card action, is logged with the same
// prefix.
void logFailure(std::exception_ptr error) { logSheetFailure("Error changing recurring transaction: ", error); }

}  // namespace

RecurringScreen::RecurringScreen(const ScreenContext& context)
    : context_(context),
      frame_(kMaxWidth),
      column_(Gtk::ORIENTATION_VERTICAL, kBlockGap),
      subtitle_(kSubtitle),
      list_([this](const std::vector<RecurringTransaction>& allSeries) -> Gtk::Widget& { return buildList(allSeries); }),
      add_([this] { onAdd(); }, "Add recurring transaction") {
  set_name("recurring_screen");
  get_style_context()->add_class("vd-page");

  ProviderContainer& container = context.container();
  header_.set_name("recurring_header");
  header_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  header_.set_transition_duration(kHeaderFadeMs);
  // The back arrow leads to the More page through showPageIndex on the container.
  header_.add(*Gtk::manage(
      new PageHeader(kTitle, "page-title", [&container] { showPageIndex(container, page_index::kMore); })));
  // The fade starts once the page is on screen.
  header_.signal_map().connect([this] { header_.set_reveal_child(true); });

  subtitle_.set_name("recurring_subtitle");
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  addWidgetCss(subtitle_, "color: @vd_textSecondary;");
  list_.set_name("recurring_list");

  column_.get_style_context()->add_class("page-padding");
  column_.pack_start(header_, Gtk::PACK_SHRINK);
  column_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  column_.pack_start(list_, Gtk::PACK_SHRINK);
  frame_.set_valign(Gtk::ALIGN_START);
  frame_.add(column_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(frame_);
  add(scroller_);

  add_.set_name("recurring_add_button");
  add_overlay(add_);
  show_all();

  // listen passes each later value to the section, and the read just below covers the value
  // already present when the screen is built.
  seriesWatch_ = container.listen(recurringTransactionsProvider,
                                  [this](const AsyncValue<std::vector<RecurringTransaction>>& value) {
                                    list_.set(value);
                                  });
  list_.set(container.read(recurringTransactionsProvider));
}

Gtk::Widget& RecurringScreen::buildList(const std::vector<RecurringTransaction>& allSeries) {
  // An empty list shows the empty-state card instead of any series cards.
  if (allSeries.empty()) return emptyCard();
  // The symbol is read once per rebuild, so all cards of one build share it.
  const std::string symbol = ExchangeRateService::symbolFor(context_.container().read(baseCurrencyProvider));
  auto* cards = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kSeriesCardGap));
  int position = 0;
  for (const auto& series : allSeries) {
    auto* card = Gtk::manage(new RecurringSeriesCard(
        series, symbol,
        liveness_.guard([this, series](RecurringAction action) { act(series, action); })));
    // Each card's entrance delay grows by kCardStaggerMs, so the third card (position 2) waits 320
    // ms.
    const EntranceMotion motion{.delay = std::chrono::milliseconds(kCardStaggerMs * position++), .slideY = 0.05};
    cards->pack_start(*Gtk::manage(new Entrance(*card, motion)), Gtk::PACK_SHRINK);
  }
  cards->show_all();
  return *cards;
}

Gtk::Widget& RecurringScreen::emptyCard() {
  return *Gtk::manage(new EmptyStateCard(
      {.name = "recurring_empty", .icon = kRepeatIcon, .title = kEmptyTitle, .hint = kEmptyHint}));
}

// Passing no series opens the sheet for a new one; only a failure is handled, by logging it.
void RecurringScreen::onAdd() { showRecurringDialog(context_, std::nullopt).then({}, logFailure); }

void RecurringScreen::act(const RecurringTransaction& series, RecurringAction action) {
  switch (action) {
    case RecurringAction::edit:
      showRecurringDialog(context_, series).then({}, logFailure);
      return;
    case RecurringAction::toggleActive:
      toggleActive(series);
      return;
    case RecurringAction::remove:
      confirmDelete(series);
      return;
  }
}

void RecurringScreen::toggleActive(const RecurringTransaction& series) {
  ProviderContainer& container = context_.container();
  // The flag is inverted: a paused series is written as active, and an active one as paused.
  const auto changed = series.copyWith({.isActive = !series.isActive()});
  std::vector<AwaitedStep> steps{[changed] { return DatabaseService::updateRecurringTransaction(changed); }};
  // Resuming creates at once what fell due while the series was paused.
  if (!series.isActive()) steps.emplace_back(processRecurringSeries);
  // The steps run in order, so the engine runs only after the update; the container is captured by
  // reference for the final invalidateAll.
  runAwaitedSteps(std::move(steps), [&container] { invalidateAll(container); }, logFailure);
}

void RecurringScreen::confirmDelete(const RecurringTransaction& series) {
  ProviderContainer& container = context_.container();
  showConfirmationDialog(context_.modalHost(), kDeleteMessage, kDeleteTitle)
      .then([&container, id = series.id()](bool confirmed) {
        // A declined confirmation does nothing, not even invalidateAll.
        if (!confirmed) return;
        runAwaitedSteps({[id] { return DatabaseService::deleteRecurringTransaction(id); }},
                        [&container] { invalidateAll(container); }, logFailure);
      });
}

}  // namespace vandrelle
