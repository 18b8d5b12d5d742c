/*
 * Builds the Transactions tab and keeps its filter record, date choice, chip rows and list in
 * step. Every input (a keystroke, a date chip or arrow, a filter chip) makes a new
 * TransactionFilters and goes through `setFilters`. `setFilters` replaces the KeyedTransactionList
 * follower, redraws the list and moves the chip highlights. The follower calls `showList` back:
 * new rows rebuild the list section from its error, its keyed months or its newest rows, while
 * rows read late only rebind the tiles already built. The chip rows come from four watched
 * providers and stay hidden until the counts and the accounts have values.
 */
#include "app/screens/budgeting/transactions_tab.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/separator.h>

#include "app/providers/category_provider.h"
#include "app/providers/providers.h"
#include "app/providers/released_memory.h"
#include "app/screen_context.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/widgets/material_icon.h"
#include "platform/format/date_text.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kSearchIcon = 0xE8B6;

// One rule set covers the search field, the filter chips, the year label and the month headers of
// the list section, with colours taken by name from the theme.
const ScreenRules kTransactionsTabRules(
      ".transactions-search { background-color: @vd_surfaceRaised; border-radius: 14px; padding: 0 14px; }"
      ".transactions-search entry { background: none; border: none; box-shadow: none; min-height: 40px; padding: 0;"
      "  color: @vd_textPrimary; font-size: 14px; }"
      ".transactions-search label { color: @vd_textSecondary; }"
      "button.filter-chip { background-image: none; background-color: @vd_surface; border: 1px solid @vd_border;"
      "  border-radius: 16px; box-shadow: none; padding: 2px 12px; min-height: 24px; }"
      "button.filter-chip label { color: @vd_textPrimary; font-size: 12px; font-weight: 500; }"
      "button.filter-chip:hover { background-color: alpha(@vd_primary, 0.08); }"
      "button.filter-chip.highlighted { background-color: alpha(@vd_primary, 0.15); border-color: @vd_primary; }"
      "button.filter-chip.highlighted label { color: @vd_inkPrimary; font-weight: 700; }"
      "button.chip-row-arrow { min-width: 24px; min-height: 24px; padding: 0; }"
      "button.chip-row-arrow label { color: @vd_textSecondary; }"
      ".year-label { color: @vd_textPrimary; font-size: 13px; font-weight: 700; }"
      ".month-header { margin-top: 18px; margin-bottom: 6px; }"
      ".month-header label { color: @vd_textPrimary; font-size: 14px; font-weight: 700; }"
      ".month-header separator { background-color: @vd_divider; min-height: 1px; }");

// The tab's look, one rule set on the screen for every chip, row and field.
void styleTransactionsTab() {
  kTransactionsTabRules.install();
}

// The error is checked first, so an errored value gives null even if it still holds data; null
// also means not loaded yet.
template <class T>
const T* loadedValue(const AsyncValue<T>& value) {
  return value.hasError() ? nullptr : value.valueOrNull();
}

}  // namespace

TransactionsTab::TransactionsTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      context_(context),
      date_(TransactionDateChoice::recent(Clock::now())),
      searchIcon_(kSearchIcon, 20),
      list_([this](const Transaction& transaction) { openTransaction(transaction); }) {
  // The rules are installed before any widget is built, so the classes added below find them.
  styleTransactionsTab();
  set_name("transactions_tab");
  buildSearchField();
  buildDateRow();
  chipRows_.set_name("filter_chip_rows");
  chipRows_.pack_start(mainChips_, Gtk::PACK_SHRINK);
  chipRows_.pack_start(expenseChips_, Gtk::PACK_SHRINK);
  chipRows_.pack_start(incomeChips_, Gtk::PACK_SHRINK);
  pack_start(searchBox_, Gtk::PACK_SHRINK);
  pack_start(dateRow_, Gtk::PACK_SHRINK);
  pack_start(chipRows_, Gtk::PACK_SHRINK);
  pack_start(list_, Gtk::PACK_SHRINK);
  show_all();
  // Shown as their state says, whatever a show_all around the tab does.
  chipRows_.set_no_show_all(true);
  list_.set_no_show_all(true);

  // The Recent window at once: the first list is the last six months. Its
  // rows are asked for before the counts of the chips, so the store reads
  // them first.
  chooseDate(date_);
  ProviderContainer& container = context.container();
  // `chooseDate` above has already drawn the chips once, hidden if their data is not in yet; from
  // here on, any of the four providers changing draws them again.
  accountCountsWatch_ = container.watch(accountCountsProvider, [this] { showChipRows(); });
  categoryCountsWatch_ = container.watch(categoryCountsProvider, [this] { showChipRows(); });
  accountsWatch_ = container.watch(accountsProvider, [this] { showChipRows(); });
  categoriesWatch_ = container.watch(categoriesProvider, [this] { showChipRows(); });
}

void TransactionsTab::buildSearchField() {
  searchBox_.get_style_context()->add_class("transactions-search");
  searchBox_.pack_start(searchIcon_, Gtk::PACK_SHRINK);
  search_.set_name("transaction_search");
  search_.set_placeholder_text("Search transactions...");
  search_.get_accessible()->set_name("Search transactions...");
  search_.set_has_frame(false);
  // Every change of the text makes a new filter record at once, with no delay between keystrokes.
  search_.signal_changed().connect([this] { onSearchChanged(); });
  searchBox_.pack_start(search_, Gtk::PACK_EXPAND_WIDGET);
}

void TransactionsTab::buildDateRow() {
  // Recent reads the clock on each tap, so its window moves with the time instead of keeping the
  // one from when the tab opened.
  recent_ = Gtk::manage(new FilterChipButton("Recent", [this] {
    chooseDate(TransactionDateChoice::recent(Clock::now()));
  }));
  recent_->set_name("date_recent");
  auto* divider = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_VERTICAL));
  divider->set_name("date_divider");
  divider->set_margin_top(6);
  divider->set_margin_bottom(6);
  yearBack_ = Gtk::manage(new IconButton(MaterialIcon::kChevronLeft, 18, "year_back", "Previous year"));
  // The step is taken from the current choice; `showDateRow` disables an arrow when `canStep` says
  // that step is not possible.
  yearBack_->signal_clicked().connect([this] { chooseDate(date_.steppedBy(-1)); });
  year_ = Gtk::manage(new Gtk::Label());
  year_->set_name("year_label");
  year_->get_style_context()->add_class("year-label");
  yearForward_ = Gtk::manage(new IconButton(MaterialIcon::kChevronRight, 18, "year_forward", "Next year"));
  yearForward_->signal_clicked().connect([this] { chooseDate(date_.steppedBy(1)); });
  allYear_ = Gtk::manage(new FilterChipButton("", [this] { chooseDate(date_.wholeYear()); }));
  allYear_->set_name("date_all_year");
  // This loop sets the left-to-right order of the date row; the month chips follow it.
  for (Gtk::Widget* item : std::initializer_list<Gtk::Widget*>{recent_, divider, yearBack_, year_, yearForward_, allYear_})
    dateRow_.append(*item);
  // Month numbers 1 to 12 map to `months_[0]` to `months_[11]`, and each chip's lambda keeps its
  // own month number.
  for (unsigned month = 1; month <= 12; ++month) {
    auto* chip = Gtk::manage(new FilterChipButton(shortMonthName(month), [this, month] {
      chooseDate(date_.inMonth(month));
    }));
    chip->set_name("date_month_" + std::to_string(month));
    months_[month - 1] = chip;
    dateRow_.append(*chip);
  }
}

void TransactionsTab::onSearchChanged() {
  // The raw text is also kept on its own because `onChipTapped` passes it to `updatedFilter`.
  searchText_ = search_.get_text();
  setFilters(withSearch(filters_, searchText_));
}

void TransactionsTab::chooseDate(const TransactionDateChoice& choice) {
  // `date_` is set before `showDateRow` reads it, and the window is worked out against the current
  // time.
  date_ = choice;
  showDateRow();
  setFilters(withWindow(filters_, date_.window(Clock::now())));
}

void TransactionsTab::onChipTapped(ChipRow row, std::size_t position) {
  const auto chips = chipsOf(row);
  // A tap carries the chip's position from when the button was made. If the chips are no longer
  // ready (`chipsOf` then returns nothing) or the row has fewer chips now, the tap is ignored.
  if (position >= chips.size()) return;
  setFilters(updatedFilter(filters_, searchText_, chips[position].change));
}

void TransactionsTab::openTransaction(const Transaction& transaction) {
  const auto& accounts = context_.container().read(accountsProvider);
  // When the accounts have not loaded or have failed, the edit sheet opens with an empty account
  // list instead of waiting.
  const auto* loaded = loadedValue(accounts);
  showEditTransactionSheet(context_, loaded ? *loaded : std::vector<Account>(), transaction);
}

// Equal records are one provider member: the list goes on as it is.
void TransactionsTab::setFilters(TransactionFilters filters) {
  // Before the first call there is no follower, so even a record equal to the default one builds a
  // follower.
  if (listFollow_ && filters == filters_) return;
  filters_ = std::move(filters);
  // The new members are watched before the old ones are let go.
  auto follow = std::make_unique<Listed>(
      context_.container(), firstTransactionsProvider(filters_), transactionKeysProvider(filters_),
      [this] { return list_.transactionsBuilt(); },
      [this](bool newRows) { showList(newRows); });
  // The follower's callbacks capture `this`; it is owned here, so it goes away with the tab.
  listFollow_ = std::move(follow);
  // The list is redrawn at once from the new follower's state, without waiting for it to call
  // back, and the chips then move their highlights to the new record.
  showList(true);
  showChipRows();
}

// A list replaced by another: the heap gives back the pages of the old one
// rather than keeping room for both.
void TransactionsTab::showList(bool newRows) {
  // Rows that only arrived for the tiles already built need a rebind, not a rebuild of the rows
  // and headers.
  if (!newRows) return list_.rebindRows();
  Listed& follow = *listFollow_;
  // An error comes first, then the keyed whole list once its months are in, then the newest rows.
  if (auto error = follow.error()) {
    list_.set(AsyncValue<std::vector<Transaction>>::failure(error));
  } else if (follow.keyed()) {
    // The lambda reads `listFollow_` each time it is called, so tiles are always read from the
    // follower in place at that moment.
    list_.setKeyed(*follow.months(), [this](std::size_t index) { return listFollow_->at(index); });
  } else {
    list_.set(follow.newest());
  }
  returnFreedMemorySoon();
}

void TransactionsTab::showDateRow() {
  recent_->setHighlighted(date_.isRecent());
  year_->set_text(std::to_string(date_.year()));
  yearBack_->set_sensitive(date_.canStep(-1));
  yearForward_->set_sensitive(date_.canStep(1));
  allYear_->setLabel("All " + std::to_string(date_.year()));
  allYear_->setHighlighted(date_.highlightsWholeYear());
  // Each month chip's highlight is set from the choice every time, so a chip from an earlier
  // choice is always cleared.
  for (unsigned month = 1; month <= 12; ++month) months_[month - 1]->setHighlighted(date_.highlightsMonth(month));
}

bool TransactionsTab::chipDataReady() const {
  ProviderContainer& container = context_.container();
  // The categories are not checked here because `categoryFilterChips` takes their provider value
  // whole, loaded or not.
  return loadedValue(container.read(accountCountsProvider)) && loadedValue(container.read(categoryCountsProvider)) &&
         loadedValue(container.read(accountsProvider));
}

ScrollableChipRow& TransactionsTab::chipRow(ChipRow row) {
  switch (row) {
    case kExpenseRow: return expenseChips_;
    case kIncomeRow: return incomeChips_;
    // `kMainRow` and any other value fall to the main row.
    default: return mainChips_;
  }
}

std::vector<FilterChip> TransactionsTab::chipsOf(ChipRow row) const {
  // The `.value()` calls below rely on this readiness check having passed.
  if (!chipDataReady()) return {};
  ProviderContainer& container = context_.container();
  if (row == kMainRow)
    return mainFilterChips(filters_, container.read(accountsProvider).value(),
                           container.read(accountCountsProvider).value());
  return categoryFilterChips(filters_, container.read(categoriesProvider),
                             container.read(categoryCountsProvider).value(),
                             row == kIncomeRow ? CategorySide::income : CategorySide::expense);
}

// The chips are made again only when their labels change; a new filter
// only moves the highlights.
void TransactionsTab::showChipRows() {
  const bool ready = chipDataReady();
  // The chip rows are hidden whenever any of their data is missing, and nothing below runs.
  chipRows_.set_visible(ready);
  if (!ready) return;
  for (ChipRow row : {kMainRow, kExpenseRow, kIncomeRow}) {
    const auto chips = chipsOf(row);
    std::vector<std::string> labels;
    for (const auto& chip : chips) labels.push_back(chip.label);
    ScrollableChipRow& widgets = chipRow(row);
    // Rebuilding only when the labels differ keeps the buttons when just a highlight changes; a
    // new account or category changes the labels and rebuilds that row.
    if (labels != chipLabels_[row]) {
      widgets.clear();
      for (std::size_t position = 0; position < chips.size(); ++position)
        widgets.append(*Gtk::manage(new FilterChipButton(chips[position].label, [this, row, position] {
          onChipTapped(row, position);
        })));
      chipLabels_[row] = std::move(labels);
    }
    std::size_t position = 0;
    // Labels match `chips` here, so the buttons of `widgets` pair with `chips` one to one and in
    // order.
    for (Gtk::Widget* chip : widgets.chips())
      static_cast<FilterChipButton*>(chip)->setHighlighted(chips[position++].highlighted);
  }
}

}  // namespace vandrelle
