/*
 * Builds and runs the sheet that adds or edits a holding. HoldingSheetPanel keeps the form's texts
 * in values_, and the field callbacks write into it. Whenever the class changes, buildFields
 * rebuilds the whole field box from values_ and the class facts. A SymbolPriceLookup follows the
 * symbol and date and puts a found price into the value field. On save, submit asks
 * holding_sheet::planHoldingSave for a plan, runs its write steps in order, invalidates the
 * providers and closes the sheet. liveness_ guards the asynchronous callbacks so none of them
 * reach a destroyed panel.
 */
#include "app/screens/holdings/add_holding_sheet.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "app/providers/asset_class_provider.h"
#include "app/providers/providers.h"
#include "app/screens/holdings/holding_classes.h"
#include "app/screens/holdings/holding_currencies.h"
#include "app/screens/holdings/rate_period_toggle.h"
#include "app/screens/holdings/reserved_place.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/async/error_message.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/fixed_decimals.h"
#include "platform/format/shortest_number.h"
#include "platform/text/ascii.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace sheet = holding_sheet;

constexpr char kNoDateMessage[] = "Please select an acquisition date";
constexpr char kSaveErrorPrefix[] = "Error saving holding: ";

std::string numberText(double value) { return formatShortest(value); }

// The fields' texts when the sheet opens.
sheet::HoldingFormValues openingValues(const Account& account, const std::optional<InvestmentHolding>& edited,
                                       std::string classId) {
  // A new holding starts with only the class and the account's currency set; every text and the
  // date are empty.
  if (!edited) return {.classId = std::move(classId), .currency = account.currency()};
  // Liability and equity accounts show the cost basis in the value field; all other accounts show
  // the unit price.
  const bool valuedByCost = account.type() == sheet::kLiabilityAccountType || account.type() == "equity";
  // Any period other than "monthly" counts as annual.
  return {
      .symbolText = edited->symbol(),
      .nameText = edited->name(),
      .unitsText = numberText(edited->units()),
      .valueText = numberText(valuedByCost ? edited->costBasis() : edited->price()),
      .rateText = edited->appreciationRate() ? numberText(*edited->appreciationRate()) : "",
      .classId = std::move(classId),
      .currency = edited->currency(),
      .region = edited->region(),
      .annual = edited->appreciationRatePeriod() != "monthly",
      .acquisitionDate = edited->acquisitionDate(),
  };
}

// Cuts a moment to midnight of its own day, e.g. 14:30 becomes 00:00 of the same day.
LocalDateTime startOfDay(LocalDateTime moment) { return std::chrono::floor<std::chrono::days>(moment); }

// The first day of a "yyyy-MM" month key, none for another text.
std::optional<LocalDateTime> firstDayOfMonth(const std::string& key) {
  // The key gains "-01", so a well-formed month key gives its first day; a text that then fails to
  // parse gives nullopt.
  return parseIsoDateTime(key + "-01");
}

}  // namespace

// values_ is computed from edited_, offered_ and account_, so the constructor relies on those
// members being initialized before it.
HoldingSheetPanel::HoldingSheetPanel(const ScreenContext& context, Setup setup)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      account_(std::move(setup.account)),
      edited_(std::move(setup.edited)),
      visible_(std::move(setup.visibleClasses)),
      offered_(sheet::offeredClasses(visible_, account_.type())),
      liabilityAccount_(sheet::isLiabilityAccount(account_.type())),
      values_(openingValues(account_, edited_,
                            sheet::initialClassId(edited_ ? std::optional(edited_->assetClass()) : std::nullopt,
                                                  offered_, account_.type()))),
      oldDate_(edited_ ? edited_->acquisitionDate() : std::nullopt),
      newId_(newUuid()),
      lookup_({.subject = [this] { return SymbolPriceLookup::Subject{values_.classId, values_.acquisitionDate}; },
               .onLookingUp = [this](bool lookingUp) { showLookingUp(lookingUp); },
               .onPrice = [this](double price) { onPriceFound(price); }}),
      classMenu_("asset_class", texts().classLabel, [this](std::size_t position) { onClassChosen(position); }),
      save_([this] { submit(); }, texts().saveLabel) {
  set_name("holding_sheet");
  // The menu lists the offered classes in order; a classId that is not among them leaves no entry
  // selected.
  std::vector<std::string> names;
  for (const auto& assetClass : offered_) names.push_back(assetClass.name());
  const auto shown = std::find_if(offered_.begin(), offered_.end(),
                                  [&](const AssetClass& c) { return c.id() == values_.classId; });
  classMenu_.setEntries(names, shown == offered_.end() ? std::nullopt
                                                       : std::optional<std::size_t>(shown - offered_.begin()));
  pack_start(classMenu_, Gtk::PACK_SHRINK);
  save_.set_name("save_button");
  pack_start(save_, Gtk::PACK_SHRINK);
  // classMenu_ and save_ are packed first because buildFields places the field box at position 1,
  // between them.
  buildFields();
  show_all();
  // Editing a holding that has no acquisition date: its start is inferred from its oldest snapshot
  // month (onInferredStart).
  if (edited_ && !values_.acquisitionDate) {
    DatabaseService::getSnapshotsForHolding(edited_->id())
        .then(liveness_.guard(
            [this](const std::vector<DriftHoldingSnapshot>& snapshots) { onInferredStart(snapshots); }));
  }
}

// closed() also stops the price lookup, so destruction stops it even when the modal host's close
// callback never ran.
HoldingSheetPanel::~HoldingSheetPanel() { closed(); }

void HoldingSheetPanel::closed() {
  closed_ = true;
  lookup_.stop();
}

sheet::HoldingClassFacts HoldingSheetPanel::facts() const {
  return sheet::classFacts(values_.classId, visible_, liabilityAccount_);
}

sheet::HoldingFormTexts HoldingSheetPanel::texts() const {
  return sheet::holdingFormTexts(facts(), liabilityAccount_, edited_.has_value(), account_.currency());
}

// Signal handlers

void HoldingSheetPanel::onClassChosen(std::size_t position) {
  // A position beyond offered_ falls back to sheet::fallbackClassId for the account's type.
  values_.classId =
      position < offered_.size() ? offered_[position].id() : sheet::fallbackClassId(offered_, account_.type());
  // Leaving a market-priced class clears the symbol and passes the empty symbol to the lookup; for
  // cash the value becomes "1.0".
  if (!facts().marketPriced) {
    values_.symbolText.clear();
    lookup_.symbolChanged("");
    if (values_.classId == "cash") values_.valueText = "1.0";
  }
  // The class decides which rows exist, so the whole field box is rebuilt.
  buildFields();
}

void HoldingSheetPanel::onSymbolChanged(const std::string& text) {
  values_.symbolText = text;
  lookup_.symbolChanged(text);
}

void HoldingSheetPanel::onDateRowPressed() {
  // Today at midnight is both the picker's default and its latest allowed date; the earliest is
  // localDate(2000, 1, 1).
  const LocalDateTime today = startOfDay(Clock::now());
  showDatePickerDialog(context_.modalHost(), values_.acquisitionDate.value_or(today), localDate(2000, 1, 1), today)
      .then(liveness_.guard([this](const std::optional<LocalDateTime>& picked) {
        // The sheet may have closed while the picker was open, and a dismissed picker gives
        // nullopt; both leave the date unchanged.
        if (!shown() || !picked) return;
        values_.acquisitionDate = *picked;
        showDate();
        // The lookup's subject includes the date, so a new date triggers a lookup at once for
        // market-priced classes.
        if (facts().marketPriced) lookup_.lookUpNow(values_.symbolText);
      }));
}

void HoldingSheetPanel::onPeriodSelected(std::size_t position) {
  const bool annual = position == 0;
  // The rate text is converted before values_.annual changes, because toggledRateText needs both
  // the old and the new period.
  values_.rateText = sheet::toggledRateText(values_.rateText, values_.annual, annual);
  values_.annual = annual;
  // rate_ is null when the class shows no rate row.
  if (rate_) rate_->setText(values_.rateText);
}

void HoldingSheetPanel::onPriceFound(double price) {
  // A found price is shown with two decimals.
  values_.valueText = formatFixed(price, 2);
  if (value_) value_->setText(values_.valueText);
}

void HoldingSheetPanel::onInferredStart(const std::vector<DriftHoldingSnapshot>& snapshots) {
  // No snapshots: the date stays unset.
  if (snapshots.empty()) return;
  const auto start = firstDayOfMonth(snapshots.back().month);  // newest first: the last is the oldest
  if (!start) return;
  // oldDate_ takes the inferred start even if the user has picked a date meanwhile;
  // planHoldingSave receives it as oldDate.
  oldDate_ = start;
  // A date the user already picked is kept; only an empty date is filled, and only while the sheet
  // is shown.
  if (values_.acquisitionDate || !shown()) return;
  values_.acquisitionDate = start;
  showDate();
}

// Rebuild from state

LabeledTextField& HoldingSheetPanel::addTextField(Gtk::Box& parent, const std::string& name,
                                                  const std::string& label, std::string& text, bool numeric) {
  // onChanged writes straight into the referenced text, so that text must outlive the field; every
  // caller passes a member of values_. Enter in any field submits.
  auto* field = Gtk::manage(new LabeledTextField(
      name, label, text,
      {.numeric = numeric, .onSubmit = [this] { submit(); }, .onChanged = [&text](const std::string& typed) {
         text = typed;
       }}));
  parent.pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
  return *field;
}

Gtk::Widget& HoldingSheetPanel::currencyMenu() {
  // The codes come from holdingCurrencyMenu for the current currency, and a chosen position maps
  // back through the captured copy of them.
  const auto codes = sheet::holdingCurrencyMenu(values_.currency);
  auto* menu = Gtk::manage(new LabeledDropDown(
      "currency", sheet::kCurrencyLabel, [this, codes](std::size_t position) { values_.currency = codes.at(position); }));
  // A currency that is not in codes leaves no entry selected.
  const auto shown = std::find(codes.begin(), codes.end(), values_.currency);
  menu->setEntries(codes, shown == codes.end() ? std::nullopt : std::optional<std::size_t>(shown - codes.begin()));
  return *menu;
}

void HoldingSheetPanel::addSymbolRow(Gtk::Box& fields) {
  auto* symbol = Gtk::manage(new LabeledTextField(
      "symbol", sheet::kSymbolLabel, values_.symbolText,
      {.onSubmit = [this] { submit(); }, .onChanged = [this](const std::string& text) { onSymbolChanged(text); }}));
  symbol->entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_CHARS);
  symbolSpinner_ = Gtk::manage(new Gtk::Spinner());
  symbolSpinner_->set_name("symbol_spinner");
  symbolSpinner_->get_accessible()->set_name("Looking up price");
  symbolSpinner_->set_size_request(20, 20);
  // Inside the field's end, so the box is as wide as those below it. The
  // spinner's place is kept while it is hidden: the ticker's first letter
  // then only redraws the spinner's square, laying nothing out.
  spinnerPlace_ = Gtk::manage(new ReservedPlace(*symbolSpinner_));
  // The spinner sits in a ReservedPlace, so hiding it keeps its space.
  symbol->placeInsideEnd(*spinnerPlace_);
  fields.pack_start(*symbol, Gtk::PACK_SHRINK);
}

void HoldingSheetPanel::addAmountRow(Gtk::Box& fields) {
  const auto words = texts();
  auto* row = Gtk::manage(new Gtk::Grid());
  row->set_column_homogeneous(true);
  row->set_column_spacing(12);
  auto* first = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  auto* second = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  // The cash layout shows an amount and a currency; singleValue shows a value and a currency;
  // unitsAndPrice shows units and value side by side. Only the last two set value_, which
  // onPriceFound and showLookingUp use.
  switch (sheet::amountLayout(facts())) {
    case sheet::AmountLayout::cashAmount:
      addTextField(*first, "units", sheet::kCashAmountLabel, values_.unitsText, true);
      second->pack_start(currencyMenu(), Gtk::PACK_SHRINK);
      break;
    case sheet::AmountLayout::singleValue:
      value_ = &addTextField(*first, "value", words.valueLabel, values_.valueText, true);
      second->pack_start(currencyMenu(), Gtk::PACK_SHRINK);
      break;
    case sheet::AmountLayout::unitsAndPrice:
      addTextField(*first, "units", sheet::kUnitsLabel, values_.unitsText, true);
      value_ = &addTextField(*second, "value", words.valueLabel, values_.valueText, true);
      break;
  }
  row->attach(*first, 0, 0, 1, 1);
  row->attach(*second, 1, 0, 1, 1);
  fields.pack_start(*row, Gtk::PACK_SHRINK);
}

Gtk::Widget& HoldingSheetPanel::dateRow() {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  auto* title = Gtk::manage(new Gtk::Label(texts().dateTitle));
  title->set_name("date_row_title");
  title->get_style_context()->add_class("field-label");
  title->set_xalign(0);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  dateButton_ = Gtk::manage(new DateRowButton("date_row"));
  dateButton_->signal_clicked().connect(sigc::mem_fun(*this, &HoldingSheetPanel::onDateRowPressed));
  column->pack_start(*dateButton_, Gtk::PACK_SHRINK);
  return *column;
}

Gtk::Widget& HoldingSheetPanel::rateRow() {
  const auto words = texts();
  auto* row = Gtk::manage(new Gtk::Grid());
  row->set_column_spacing(12);
  row->set_row_spacing(4);
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  rate_ = &addTextField(*column, "rate", words.rateLabel, values_.rateText, true);
  rate_->set_hexpand(true);
  rate_->entry().set_placeholder_text(sheet::kRateHint);
  rate_->entry().set_width_chars(4);  // leaves room for the toggle in a narrow window
  auto* support = Gtk::manage(new Gtk::Label(words.rateSupport));
  support->set_name("rate_support");
  support->get_style_context()->add_class("field-label");
  support->set_xalign(0);
  support->set_line_wrap(true);  // a narrow window wraps it instead of widening the sheet
  auto* period = Gtk::manage(new SegmentedChoice("rate_period", {{"Annual"}, {"Monthly"}}, values_.annual ? 0 : 1,
                                                 [this](std::size_t position) { onPeriodSelected(position); }));
  period->set_valign(Gtk::ALIGN_END);  // level with the entry, below the field's label
  row->attach(*column, 0, 0, 1, 1);
  row->attach(*period, 1, 0, 1, 1);
  row->attach(*support, 0, 1, 2, 1);
  return *row;
}

void HoldingSheetPanel::buildFields() {
  // The old box is destroyed when fields_ is replaced, so every pointer into it is cleared first.
  if (fields_) remove(*fields_);
  spinnerPlace_ = nullptr;
  symbolSpinner_ = nullptr;
  value_ = nullptr;
  rate_ = nullptr;
  dateButton_ = nullptr;
  fields_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  const auto classFacts = facts();
  // The symbol row appears only for market-priced classes, the date row for every class except
  // cash, and the rate row only for appreciating classes.
  if (classFacts.marketPriced) addSymbolRow(*fields_);
  addTextField(*fields_, "name", texts().nameLabel, values_.nameText, false);
  addAmountRow(*fields_);
  if (!classFacts.cash) fields_->pack_start(dateRow(), Gtk::PACK_SHRINK);
  if (classFacts.appreciating) fields_->pack_start(rateRow(), Gtk::PACK_SHRINK);
  pack_start(*fields_, Gtk::PACK_SHRINK);
  // Position 1 puts the fields after the class menu and before the save button.
  reorder_child(*fields_, 1);
  fields_->show_all();
  // The new widgets take the date and the lookup state from values_ and lookup_.
  showDate();
  showLookingUp(lookup_.lookingUp());
}

void HoldingSheetPanel::showDate() {
  if (!dateButton_) return;
  const std::string text = sheet::acquisitionDayText(values_.acquisitionDate);
  dateButton_->setText(text, texts().dateTitle + ": " + text);
}

void HoldingSheetPanel::showLookingUp(bool lookingUp) {
  if (symbolSpinner_) {
    // addSymbolRow sets spinnerPlace_ together with symbolSpinner_, so it is not null here.
    spinnerPlace_->setChildShown(lookingUp);
    if (lookingUp) {
      symbolSpinner_->start();
    } else {
      symbolSpinner_->stop();
    }
  }
  // While a price is being looked up, the value entry of a market-priced class cannot be edited.
  if (value_ && facts().marketPriced) value_->entry().set_editable(!lookingUp);
}

void HoldingSheetPanel::showSaving() {
  // While saving, the button is disabled and its face is replaced by a spinner beside the saving
  // label.
  save_.set_sensitive(!saving_);
  save_.remove();
  const std::string label = saving_ ? sheet::kSavingLabel : texts().saveLabel;
  if (saving_) {
    auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    face->set_halign(Gtk::ALIGN_CENTER);
    auto* spinner = Gtk::manage(new Gtk::Spinner());
    spinner->set_name("save_spinner");
    spinner->start();
    face->pack_start(*spinner, Gtk::PACK_SHRINK);
    face->pack_start(*Gtk::manage(new Gtk::Label(label)), Gtk::PACK_SHRINK);
    save_.add(*face);
    face->show_all();
  } else {
    save_.set_label(label);
  }
  // The accessible name follows the visible label in both states.
  save_.get_accessible()->set_name(label);
}

// Save

std::vector<std::function<Task<void>()>> HoldingSheetPanel::writeSteps(const sheet::HoldingSave& save) const {
  const InvestmentHolding& holding = save.holding;
  // The rebuild arguments are bound now, but acquisitionDate is dereferenced only when the step
  // runs, so these writes need a holding that has an acquisition date.
  const auto rebuild = [holding, save](auto operation) {
    return [holding, base = save.timelineBase, rate = save.annualRate, operation] {
      return operation(holding.id(), *holding.acquisitionDate(), holding.currency(), base, rate);
    };
  };
  // The steps run in the order listed here, and the holding is written before its snapshots are
  // created or rebuilt.
  switch (save.write) {
    case sheet::HoldingWrite::insert:
      return {[holding] { return DatabaseService::insertInvestmentHolding(holding); }};
    case sheet::HoldingWrite::insertThenAppreciation:
      return {[holding] { return DatabaseService::insertInvestmentHolding(holding); },
              rebuild(&DatabaseService::createAppreciationSnapshots)};
    case sheet::HoldingWrite::insertThenGapFilling:
      return {[holding] { return DatabaseService::insertInvestmentHolding(holding); },
              [id = holding.id()] { return DatabaseService::fillSnapshotGaps(id); }};
    case sheet::HoldingWrite::update:
      return {[holding] { return DatabaseService::updateInvestmentHolding(holding); }};
    case sheet::HoldingWrite::updateThenRebuild:
      return {[holding] { return DatabaseService::updateInvestmentHolding(holding); },
              rebuild(&DatabaseService::rebuildAppreciationSnapshots)};
  }
  // Reached only for a HoldingWrite value that none of the cases names.
  throw std::logic_error("unknown holding write");
}

// Climbs to the widget named "modal_frame", or to the top if there is none, and returns the height
// from its top to the window's bottom, which lifts the snack bar above the sheet. With no window
// or a failed translation it returns 0.
int HoldingSheetPanel::heightBelowSheetTop() {
  Gtk::Widget* sheet = this;  // the modal host's frame around the sheet, its rounded top included
  while (sheet->get_parent() && sheet->get_name() != "modal_frame") sheet = sheet->get_parent();
  auto* window = get_toplevel();
  int x = 0, top = 0;
  if (!window || !sheet->translate_coordinates(*window, 0, 0, x, top)) return 0;
  return std::max(0, window->get_allocated_height() - top);
}

void HoldingSheetPanel::submit() {
  if (saving_ || !shown()) return;  // one save at a time, so a second press never doubles it
  const auto plan = sheet::planHoldingSave(values_, facts(),
                                           {.account = account_, .edited = edited_, .newId = newId_,
                                            .oldDate = oldDate_, .now = Clock::now()});
  // A missing date is reported in a snack bar lifted above the sheet, and nothing is saved.
  if (plan.lacksDate) {
    context_.snackBarHost().show(
        {.message = kNoDateMessage, .duration = std::chrono::seconds(4), .lift = heightBelowSheetTop()});
    return;
  }
  // No save and no date problem means that some number field could not be read.
  if (!plan.save) {
    refuseUnreadableNumbers();
    return;
  }
  // saving_ is set before anything is awaited, so any further press returns at the first check.
  saving_ = true;
  showSaving();
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  // Guarded, so nothing here runs if the panel is gone when the writes finish; closed() runs last
  // to stop the lookup.
  const auto closeSheet = liveness_.guard([this, &host] {
    if (!shown()) return;
    saving_ = false;
    showSaving();
    if (route_) host.close(*route_);
    closed();
  });
  // The steps run one after another. On success the providers are invalidated before the sheet
  // closes. On a failure the sheet stays open and shows the message.
  runAwaitedSteps(
      writeSteps(*plan.save),
      [&container, closeSheet] {
        invalidateAll(container);
        closeSheet();
      },
      liveness_.guard([this](std::exception_ptr error) { saveFailed(error); }));
}

// The shown number fields whose text reads as no number are what stopped the
// save.
void HoldingSheetPanel::refuseUnreadableNumbers() {
  // Only mapped widgets are walked, so fields in hidden rows are left alone; a numeric field ends
  // its branch of the walk.
  std::function<void(Gtk::Widget&)> visit = [&visit](Gtk::Widget& widget) {
    if (!widget.get_mapped()) return;
    if (auto* field = dynamic_cast<LabeledTextField*>(&widget); field && field->isNumeric()) {
      field->numberOrRefuse();
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      for (Gtk::Widget* child : container->get_children()) visit(*child);
  };
  visit(*this);
}

void HoldingSheetPanel::saveFailed(std::exception_ptr error) {
  // A sheet that closed during the write shows no message.
  if (!shown()) return;
  context_.snackBarHost().show({.message = kSaveErrorPrefix + errorMessage(error)});
  // Saving is undone, so the user can correct the form and press save again.
  saving_ = false;
  showSaving();
}

void showAddHoldingSheet(const ScreenContext& context, const Account& account,
                         const std::optional<InvestmentHolding>& existingHolding) {
  // The visible classes are read once, when the sheet opens.
  auto* panel = Gtk::manage(new HoldingSheetPanel(
      context, {.account = account,
                .edited = existingHolding,
                .visibleClasses = context.container().read(assetClassesProvider)}));
  auto* frame = Gtk::manage(new BaseBottomSheet(0, *panel, panel->title(), ""));
  // The route goes back to the panel so that a save can close its own sheet; the host's close
  // callback calls closed() to stop the lookup.
  panel->setRoute(context.modalHost().push(ModalKind::sheet, *frame, [panel] { panel->closed(); }));
}

}  // namespace vandrelle
