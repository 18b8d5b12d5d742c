/*
 * Builds the bottom sheet that lists one holding's value history and wires its add, edit and
 * delete flows. The constructor lays out a stack with "loading", "empty", "error" and "list" faces
 * and then calls load, which fetches the rows, reduces them with oneRowPerMonth and hands one kind
 * per row to a VirtualList of hand-entered and engine cards. Cards and editor callbacks find their
 * row by position in rows_, so each reload replaces rows_ and resets the list together. Async
 * answers go through liveness_.guard and check closed_, so answers that arrive after the sheet
 * leaves the screen change nothing. Saves and deletes end with invalidateAll and a fresh load.
 */
#include "app/screens/snapshots/snapshot_manager_sheet.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/snapshots/snapshot_card.h"
#include "app/screens/snapshots/snapshot_editor_dialog.h"
#include "app/screens/snapshots/snapshot_reduction.h"
#include "app/screens/snapshots/snapshot_texts.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/async_section.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/material_icon.h"
#include "platform/async/error_message.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

namespace rules = snapshots;

constexpr std::uint32_t kAddIcon = 0xE145;      // add
// Passed to logSheetFailure when a delete fails; a failed delete shows no message and triggers no
// reload.
constexpr char kSnapshotDeleteFailurePrefix[] = "Error deleting snapshot: ";

// Of these classes, the panel itself uses snapshot-caption, snapshot-name and
// snapshot-empty(-icon); the others style the cards.
const ScreenRules kSnapshotSheetRules(
        ".snapshot-card { background-color: alpha(@vd_surfaceRaised, 0.6); border: 1px solid @vd_border;"
        "  border-radius: 14px; box-shadow: 0 1px 0 rgba(0,0,0,0.06); }"
        ".snapshot-card button.interactive-glow { border-radius: 14px; }"
        ".snapshot-month { font-size: 15px; font-weight: 700; color: @vd_textPrimary; }"
        ".snapshot-quantity { font-size: 13px; color: @vd_textSecondary; }"
        ".snapshot-total { font-size: 15px; font-weight: 700; color: @vd_textPrimary; }"
        ".snapshot-badge { font-size: 10px; font-weight: 700; color: @vd_primary;"
        "  background-color: alpha(@vd_primary, 0.15); border-radius: 6px; padding: 1px 6px; }"
        ".snapshot-caption { font-size: 13px; font-weight: 600; color: @vd_textSecondary; }"
        ".snapshot-name { font-size: 18px; font-weight: 700; color: @vd_textPrimary; }"
        ".snapshot-empty { color: @vd_textSecondary; }"
        ".snapshot-empty-icon { color: alpha(@vd_textSecondary, 0.5); }"
        "button.snapshot-delete { padding: 6px; min-height: 0; min-width: 0; }");

// The cards' looks, shared by every card: a list of ten years is 120 cards,
// and a style provider per card costs a parse per card. The cards take a
// close, sharp shadow rather than the glass card's software blur.
void styleSnapshotSheets() {
  kSnapshotSheetRules.install();
}

// Positions in the Kind vector given to list_: 0 builds card(false) and 1 builds card(true), so
// this order must match the constructor's list.
constexpr int kManualKind = 0;
constexpr int kAutoKind = 1;

}  // namespace

// The card kinds refer to this panel through `this`, and each bind reads rows_ through bindCard.
SnapshotManagerPanel::SnapshotManagerPanel(const ScreenContext& context, InvestmentHolding holding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      holding_(std::move(holding)),
      height_(*this, kHeightShare, BaseBottomSheet::kTopGap),
      title_(rules::kManagerTitle),
      name_(holding_.name()),
      list_({VirtualList::Kind{.make = [this] { return card(false); },
                               .bind = [this](Gtk::Widget& card, std::size_t index) { bindCard(card, index); }},
             VirtualList::Kind{.make = [this] { return card(true); },
                               .bind = [this](Gtk::Widget& card, std::size_t index) { bindCard(card, index); }}}) {
  styleSnapshotSheets();
  set_name("snapshot_manager");
  get_style_context()->add_class("bottom-sheet");
  set_valign(Gtk::ALIGN_END);

  handle_.get_style_context()->add_class("grab-handle");
  handle_.set_halign(Gtk::ALIGN_CENTER);
  handle_.set_size_request(40, 4);
  handle_.set_margin_top(12);
  pack_start(handle_, Gtk::PACK_SHRINK);

  title_.set_name("snapshot_manager_title");
  title_.get_style_context()->add_class("snapshot-caption");
  title_.set_xalign(0);
  name_.set_name("snapshot_manager_name");
  name_.get_style_context()->add_class("snapshot-name");
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  titles_.pack_start(title_, Gtk::PACK_SHRINK);
  titles_.pack_start(name_, Gtk::PACK_SHRINK);
  header_.pack_start(titles_, Gtk::PACK_EXPAND_WIDGET);
  add_.set_name("add_snapshot");
  add_.get_style_context()->add_class("icon-button");
  add_.set_relief(Gtk::RELIEF_NONE);
  add_.add(*Gtk::manage(new MaterialIcon(kAddIcon, 24)));
  add_.get_accessible()->set_name(rules::kAddTitle);
  add_.set_tooltip_text(rules::kAddTitle);
  add_.set_valign(Gtk::ALIGN_CENTER);
  // No existing row, so the editor opens for a new snapshot of this holding.
  add_.signal_clicked().connect([this] { openEditor(std::nullopt); });
  header_.pack_end(add_, Gtk::PACK_SHRINK);
  header_.set_margin_start(24);
  header_.set_margin_end(24);
  pack_start(header_, Gtk::PACK_SHRINK);

  spinner_.set_name("snapshots_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  // The face names are the keys that load, showRows and showLoadFailure pass to set_visible_child,
  // so a rename must change both sides.
  body_.add(spinner_, "loading");
  body_.add(emptyFace(), "empty");
  error_.set_name("snapshots_error");
  error_.get_style_context()->add_class("snapshot-empty");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  body_.add(error_, "error");
  scroller_.set_name("snapshot_list");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  listFrame_.set_margin_start(24);
  listFrame_.set_margin_end(24);
  listFrame_.set_margin_bottom(24);
  listFrame_.set_valign(Gtk::ALIGN_START);
  listFrame_.pack_start(list_, Gtk::PACK_SHRINK);
  scrollColumn_.setChild(listFrame_);
  scroller_.add(scrollColumn_);
  body_.add(scroller_, "list");
  body_.set_vexpand(true);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // Runs last because it selects the "loading" face, which must already be in the stack.
  load();
}

// Marks the panel closed so guarded answers that are still pending return without touching it.
SnapshotManagerPanel::~SnapshotManagerPanel() { closed(); }

Gtk::Widget& SnapshotManagerPanel::emptyFace() {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  column->set_name("snapshots_empty");
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::manage(new MaterialIcon(MaterialIcon::kHistory, 48));
  icon->get_style_context()->add_class("snapshot-empty-icon");
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::manage(new Gtk::Label(rules::kEmptyText));
  text->get_style_context()->add_class("snapshot-empty");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  return *column;
}

// Each call starts its own request: overlapping loads are not cancelled, and each one shows its
// rows when it ends.
void SnapshotManagerPanel::load() {
  if (closed_) return;
  loading_ = true;
  spinner_.start();
  body_.set_visible_child("loading");
  // Copied into the answer so the reduction uses the class the holding had when the request
  // started.
  const std::string assetClass = holding_.assetClass();
  DatabaseService::getSnapshotsForHolding(holding_.id())
      .then(
          liveness_.guard([this, assetClass](const std::vector<DriftHoldingSnapshot>& rows) {
            if (closed_) return;
            // The current month is read when the rows arrive, not when they were requested; for a
            // rate-valued class it decides whether an engine row for that month wins over a
            // hand-entered one.
            showRows(rules::oneRowPerMonth(rows, assetClass, toMonthKey(Clock::now())));
          }),
          liveness_.guard([this](std::exception_ptr error) {
            if (!closed_) showLoadFailure(error);
          }));
}

// On an empty result only the empty face is shown and list_ keeps its previous rows.
void SnapshotManagerPanel::showRows(std::vector<DriftHoldingSnapshot> rows) {
  loading_ = false;
  spinner_.stop();
  rows_ = std::move(rows);
  if (rows_.empty()) {
    body_.set_visible_child("empty");
    return;
  }
  std::vector<int> kinds;
  // Only source "auto" picks the engine card; any other value, including an unexpected one, gets
  // the hand-entered card with edit and delete.
  for (const auto& row : rows_) kinds.push_back(row.source == "auto" ? kAutoKind : kManualKind);
  list_.setRows(std::move(kinds));
  body_.set_visible_child("list");
}

void SnapshotManagerPanel::showLoadFailure(std::exception_ptr error) {
  loading_ = false;
  spinner_.stop();
  error_.set_text(AsyncSectionFrame::errorText(error));
  body_.set_visible_child("error");
}

// The callbacks receive the index the card was last bound to; because a reload may have shortened
// rows_ since then, an index past the end is ignored.
Gtk::Widget* SnapshotManagerPanel::card(bool automatic) {
  auto* made = new SnapshotCard(
      automatic,
      liveness_.guard([this](std::size_t index) {
        if (index < rows_.size()) openEditor(rows_[index]);
      }),
      liveness_.guard([this](std::size_t index) {
        if (index < rows_.size()) confirmDelete(rows_[index].id);
      }));
  return made;
}

void SnapshotManagerPanel::bindCard(Gtk::Widget& card, std::size_t index) {
  // at() throws if the list binds an index beyond rows_, so list_ must never hold more rows than
  // rows_.
  static_cast<SnapshotCard&>(card).showRow(index, rules::snapshotCardTexts(rows_.at(index), holding_.currency()));
}

// Edits and new snapshots share this path; a copy of the row is passed on as `existing`, so a
// later reload does not change what the editor shows.
void SnapshotManagerPanel::openEditor(const std::optional<DriftHoldingSnapshot>& existing) {
  if (closed_) return;
  SnapshotEditorDialog::Setup setup{
      .owner = {.id = holding_.id(), .currency = holding_.currency(), .symbol = holding_.symbol(),
                .assetClass = holding_.assetClass()},
      .existing = existing,
      .onSaved = [reload = liveness_.guard([this] { load(); }), &container = context_.container()] {
        invalidateAll(container);
        reload();
      },
      .onFailed = liveness_.guard([this](std::exception_ptr error) {
        if (closed_) return;
        // For example "Error saving snapshot: " followed by the error's message; nothing is shown
        // once the sheet has closed.
        context_.snackBarHost().show({.message = rules::kSaveErrorPrefix + errorMessage(error)});
      })};
  showSnapshotEditor(context_, std::move(setup));
}

// snapshotId refers into rows_, which a reload can replace while the dialog is open, so the lambda
// keeps its own copy of the string.
void SnapshotManagerPanel::confirmDelete(const std::string& snapshotId) {
  ProviderContainer& container = context_.container();
  showConfirmationDialog(context_.modalHost(), rules::kDeleteMessage, rules::kDeleteTitle)
      .then([&container, snapshotId, reload = liveness_.guard([this] { load(); })](bool confirmed) {
        // A declined dialog deletes nothing and does not reload.
        if (!confirmed) return;
        DatabaseService::deleteHoldingSnapshot(snapshotId)
            .then(
                [&container, reload] {
                  invalidateAll(container);
                  reload();
                },
                [](std::exception_ptr error) { logSheetFailure(kSnapshotDeleteFailurePrefix, error); });
      });
}

void showManageSnapshotsSheet(const ScreenContext& context, const InvestmentHolding& holding) {
  // The close callback marks the panel closed when the sheet's route ends, before the widget
  // itself is destroyed.
  auto* panel = Gtk::manage(new SnapshotManagerPanel(context, holding));
  context.modalHost().push(ModalKind::sheet, *panel, [panel] { panel->closed(); });
}

}  // namespace vandrelle
