/*
 * A modal card that adds or edits one monthly snapshot of a holding, keeping its working values in
 * draft_. Typing a quantity or price updates draft_ and recomputes the read-only total. Picking a
 * month updates draft_ and may fetch that month's price, which then fills the price field. Save
 * writes the row, fills gaps for the holding, reports through the Setup callbacks and closes.
 * Async answers pass through liveness_.guard and also check closed_, and fetchRequests_ lets only
 * the newest price answer land.
 */
#include "app/screens/snapshots/snapshot_editor_dialog.h"

#include <chrono>

#include "app/screen_context.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/material_icon.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/fixed_decimals.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace rules = snapshots;

constexpr std::uint32_t kRefreshIcon = 0xE5D5;   // refresh
constexpr int kWidth = 340;

// Floors to midnight of the same day, so the picker works in whole days.
LocalDateTime editorStartOfDay(LocalDateTime moment) { return std::chrono::floor<std::chrono::days>(moment); }

void styleButton(Gtk::Button& button, const char* name, const char* styleClass, const std::string& text) {
  button.set_name(name);
  button.get_style_context()->add_class(styleClass);
  button.get_accessible()->set_name(text);
}

}  // namespace

SnapshotEditorDialog::SnapshotEditorDialog(const ScreenContext& context, Setup setup)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      setup_(std::move(setup)),
      draft_(rules::openingDraft(setup_.existing, Clock::now())),
      newId_(newUuid()),
      title_(setup_.existing ? rules::kEditTitle : rules::kAddTitle),
      monthLabel_(rules::kMonthLabel),
      monthRow_("month_row"),
      quantity_("quantity", rules::kQuantityLabel, draft_.quantityText,
                {.numeric = true, .onSubmit = [this] { save(); }, .onChanged = [this](const std::string& text) {
                   draft_.quantityText = text;
                   onNumberChanged();
                 }}),
      price_("price", rules::kPriceLabel, draft_.priceText,
             {.numeric = true, .onSubmit = [this] { save(); }, .onChanged = [this](const std::string& text) {
                draft_.priceText = text;
                onNumberChanged();
              }}),
      total_("total", rules::kTotalLabel, draft_.totalText, {.numeric = true}) {
  set_name("snapshot_editor");
  get_style_context()->add_class("dialog-card");
  set_size_request(kWidth, -1);
  set_margin_start(24);
  set_margin_end(24);

  title_.set_name("snapshot_editor_title");
  title_.get_style_context()->add_class("dialog-title");
  title_.set_xalign(0);
  pack_start(title_, Gtk::PACK_SHRINK);

  monthLabel_.get_style_context()->add_class("field-label");
  monthLabel_.set_xalign(0);
  monthColumn_.pack_start(monthLabel_, Gtk::PACK_SHRINK);
  monthRow_.signal_clicked().connect(sigc::mem_fun(*this, &SnapshotEditorDialog::onMonthRowPressed));
  monthColumn_.pack_start(monthRow_, Gtk::PACK_SHRINK);
  pack_start(monthColumn_, Gtk::PACK_SHRINK);

  pack_start(quantity_, Gtk::PACK_SHRINK);
  pack_start(priceRow(), Gtk::PACK_SHRINK);
  // Only onNumberChanged writes the total; it is never typed.
  total_.entry().set_editable(false);
  pack_start(total_, Gtk::PACK_SHRINK);
  pack_start(actions(), Gtk::PACK_SHRINK);

  show_all();
  showMonth();
  showFetching();
  showSaving();
  // The keyboard starts in the dialog, on the first number.
  quantity_.entry().signal_map().connect([this] { quantity_.entry().grab_focus(); });
}

SnapshotEditorDialog::~SnapshotEditorDialog() { closed(); }

Gtk::Widget& SnapshotEditorDialog::priceRow() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->pack_start(price_, Gtk::PACK_EXPAND_WIDGET);
  styleButton(fetch_, "fetch_price", "icon-button", rules::kFetchTooltip);
  fetch_.set_relief(Gtk::RELIEF_NONE);
  fetch_.set_tooltip_text(rules::kFetchTooltip);
  auto* icon = Gtk::manage(new MaterialIcon(kRefreshIcon, 22));
  icon->show();  // the button shows and hides by itself, so show_all passes it by
  fetch_.add(*icon);
  fetch_.set_valign(Gtk::ALIGN_END);
  fetch_.signal_clicked().connect([this] { fetchPrice(draft_.month); });
  // Kept out of show_all so that showFetching alone decides whether the button appears.
  fetch_.set_no_show_all(true);
  row->pack_start(fetch_, Gtk::PACK_SHRINK);
  fetchSpinner_.set_name("fetch_spinner");
  fetchSpinner_.get_accessible()->set_name("Fetching price");
  fetchSpinner_.set_size_request(20, 20);
  fetchSpinner_.set_valign(Gtk::ALIGN_END);
  fetchSpinner_.set_margin_bottom(10);
  fetchSpinner_.set_no_show_all(true);
  row->pack_start(fetchSpinner_, Gtk::PACK_SHRINK);
  return *row;
}

Gtk::Widget& SnapshotEditorDialog::actions() {
  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(8);
  cancel_.set_label("Cancel");
  styleButton(cancel_, "snapshot_cancel", "dialog-cancel", "Cancel");
  cancel_.signal_clicked().connect([this] { close(); });
  buttons->pack_start(cancel_, Gtk::PACK_SHRINK);
  styleButton(save_, "snapshot_save", "dialog-confirm", "Save");
  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  saveSpinner_.set_name("snapshot_save_spinner");
  saveSpinner_.set_no_show_all(true);
  face->pack_start(saveSpinner_, Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::manage(new Gtk::Label("Save")), Gtk::PACK_SHRINK);
  save_.add(*face);
  save_.signal_clicked().connect([this] { save(); });
  buttons->pack_start(save_, Gtk::PACK_SHRINK);
  return *buttons;
}

// Signal handlers

void SnapshotEditorDialog::onMonthRowPressed() {
  // The picker allows days from the first of January 2000 through today, and opens on the draft's
  // day.
  const LocalDateTime today = editorStartOfDay(Clock::now());
  showDatePickerDialog(context_.modalHost(), editorStartOfDay(draft_.month), localDate(2000, 1, 1), today)
      .then(liveness_.guard([this](const std::optional<LocalDateTime>& picked) {
        // A cancelled pick returns nothing and changes nothing.
        if (closed_ || !picked) return;
        draft_.month = *picked;
        showMonth();
        // This runs even where the refresh button is hidden, because fetchPrice checks only
        // fetchesHistoricalPrice.
        fetchPrice(*picked);
      }));
}

void SnapshotEditorDialog::onNumberChanged() {
  // When no total comes back, the field keeps its last value; for example, after a price of "-2",
  // a previous "37.50" stays.
  if (auto total = rules::totalFor(draft_.quantityText, draft_.priceText)) {
    draft_.totalText = std::move(*total);
    total_.setText(draft_.totalText);
  }
}

void SnapshotEditorDialog::fetchPrice(LocalDateTime day) {
  if (!rules::fetchesHistoricalPrice(setup_.owner.assetClass)) return;
  fetching_ = true;
  showFetching();
  // A later pick asks again; only the answer to the newest request counts.
  const unsigned request = ++fetchRequests_;
  const auto done = liveness_.guard([this, request](std::optional<double> price) {
    // For example, picking January then February makes requests 1 and 2. January's late answer
    // sees 1 ≠ 2 and is dropped, so the spinner waits for February's answer.
    if (closed_ || request != fetchRequests_) return;
    fetching_ = false;
    showFetching();
    if (price) price_.setText(formatFixed(*price, 2));  // the change runs the total
  });
  DatabaseService::fetchAndCachePrice(setup_.owner.symbol, setup_.owner.assetClass, day)
      .then(done, [done](std::exception_ptr) { done(std::nullopt); });
}

void SnapshotEditorDialog::save() {
  // saving_ is never reset here, so one dialog saves at most once. Enter in either field and the
  // button all lead here.
  if (saving_ || closed_) return;
  saving_ = true;
  showSaving();
  const auto snapshot =
      rules::snapshotToSave(draft_, setup_.owner, setup_.existing ? setup_.existing->id : newId_);
  // The steps capture copies rather than this, so they do not depend on the dialog still existing.
  const std::string holdingId = setup_.owner.id;
  const auto finish = liveness_.guard([this] { close(); });
  // The insert completes before gaps are filled for the holding. Either outcome runs its Setup
  // callback, if one is set, and then closes the dialog.
  runAwaitedSteps(
      {[snapshot] { return DatabaseService::insertHoldingSnapshot(snapshot); },
       [holdingId] { return DatabaseService::fillSnapshotGaps(holdingId); }},
      [onSaved = setup_.onSaved, finish] {
        if (onSaved) onSaved();
        finish();
      },
      [onFailed = setup_.onFailed, finish](std::exception_ptr error) {
        if (onFailed) onFailed(error);
        finish();
      });
}

// Rebuild from state

void SnapshotEditorDialog::showMonth() {
  const std::string text = rules::monthText(draft_.month);
  // The second text is the row's spoken name, e.g. "Month: March 2024".
  monthRow_.setText(text, std::string(rules::kMonthLabel) + ": " + text);
}

void SnapshotEditorDialog::showFetching() {
  // The button hides while a fetch runs and for classes without refresh, and the spinner takes its
  // place during a fetch.
  fetch_.set_visible(!fetching_ && rules::offersPriceRefresh(setup_.owner.assetClass));
  fetchSpinner_.set_visible(fetching_);
  if (fetching_) {
    fetchSpinner_.start();
  } else {
    fetchSpinner_.stop();
  }
}

void SnapshotEditorDialog::showSaving() {
  save_.set_sensitive(!saving_);
  saveSpinner_.set_visible(saving_);
  if (saving_) saveSpinner_.start();
}

// Repeated calls do nothing. route_ is empty until showSnapshotEditor sets it, so a close before
// that only marks closed_.
void SnapshotEditorDialog::close() {
  if (closed_) return;
  closed_ = true;
  if (route_) context_.modalHost().close(*route_);
}

void showSnapshotEditor(const ScreenContext& context, SnapshotEditorDialog::Setup setup) {
  auto* dialog = Gtk::manage(new SnapshotEditorDialog(context, std::move(setup)));
  // The dialog is built first, and the route that push returns is stored afterwards. The host's
  // dismiss callback and the destructor both call closed().
  dialog->setRoute(context.modalHost().push(ModalKind::dialog, *dialog, [dialog] { dialog->closed(); }));
}

}  // namespace vandrelle
