#include "app/screens/snapshots/snapshot_manager_sheet.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/snapshots/snapshot_editor_dialog.h"
#include "app/screens/snapshots/snapshot_reduction.h"
#include "app/screens/snapshots/snapshot_texts.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/async_section.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/interactive_glow.h"
#include "app/widgets/material_icon.h"
#include "platform/async/error_message.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

namespace rules = snapshots;

constexpr std::uint32_t kAddIcon = 0xE145;      // add
constexpr std::uint32_t kDeleteIcon = 0xE872;   // delete
constexpr std::uint32_t kHistoryIcon = 0xE889;  // history
constexpr double kCardRadius = 14;
constexpr char kDeleteFailurePrefix[] = "Error deleting snapshot: ";

// The cards' looks, shared by every card: a list of ten years is 120 cards,
// and a style provider per card costs a parse per card. The cards take a
// close, sharp shadow rather than the glass card's software blur.
void styleSnapshotSheets() {
  static const bool installed = [] {
    addScreenCss(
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
    return true;
  }();
  (void)installed;
}

Gtk::Label& styledLabel(const std::string& text, const char* name, const char* styleClass) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(0);
  return *label;
}

// Month, badge, quantity and total: what a card shows, tappable or not.
Gtk::Widget& cardFace(const rules::SnapshotCardTexts& texts) {
  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  face->set_margin_start(14);
  face->set_margin_end(14);
  face->set_margin_top(12);
  face->set_margin_bottom(12);
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  auto* monthRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  monthRow->pack_start(styledLabel(texts.month, "snapshot_month", "snapshot-month"), Gtk::PACK_SHRINK);
  if (texts.automatic) {
    auto& badge = styledLabel(rules::kAutoBadge, "snapshot_badge", "snapshot-badge");
    badge.set_valign(Gtk::ALIGN_CENTER);
    monthRow->pack_start(badge, Gtk::PACK_SHRINK);
  }
  column->pack_start(*monthRow, Gtk::PACK_SHRINK);
  column->pack_start(styledLabel(texts.quantity, "snapshot_quantity", "snapshot-quantity"), Gtk::PACK_SHRINK);
  face->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  auto& total = styledLabel(texts.total, "snapshot_total", "snapshot-total");
  total.set_xalign(1);
  face->pack_end(total, Gtk::PACK_SHRINK);
  return *face;
}

}  // namespace

SnapshotManagerPanel::SnapshotManagerPanel(const ScreenContext& context, InvestmentHolding holding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      holding_(std::move(holding)),
      height_(*this, kHeightShare, BaseBottomSheet::kTopGap),
      title_(rules::kManagerTitle),
      name_(holding_.name()) {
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
  add_.signal_clicked().connect([this] { openEditor(std::nullopt); });
  header_.pack_end(add_, Gtk::PACK_SHRINK);
  header_.set_margin_start(24);
  header_.set_margin_end(24);
  pack_start(header_, Gtk::PACK_SHRINK);

  spinner_.set_name("snapshots_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  body_.add(spinner_, "loading");
  body_.add(emptyFace(), "empty");
  error_.set_name("snapshots_error");
  error_.get_style_context()->add_class("snapshot-empty");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  body_.add(error_, "error");
  scroller_.set_name("snapshot_list");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.add(scroller_, "list");
  body_.set_vexpand(true);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  load();
}

SnapshotManagerPanel::~SnapshotManagerPanel() { closed(); }

Gtk::Widget& SnapshotManagerPanel::emptyFace() {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  column->set_name("snapshots_empty");
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::manage(new MaterialIcon(kHistoryIcon, 48));
  icon->get_style_context()->add_class("snapshot-empty-icon");
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::manage(new Gtk::Label(rules::kEmptyText));
  text->get_style_context()->add_class("snapshot-empty");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  return *column;
}

void SnapshotManagerPanel::load() {
  if (closed_) return;
  loading_ = true;
  spinner_.start();
  body_.set_visible_child("loading");
  const std::string assetClass = holding_.assetClass();
  DatabaseService::getSnapshotsForHolding(holding_.id())
      .then(
          [this, assetClass, alive = std::weak_ptr<bool>(alive_)](const std::vector<DriftHoldingSnapshot>& rows) {
            if (!alive.lock() || closed_) return;
            showRows(rules::oneRowPerMonth(rows, assetClass, toMonthKey(Clock::now())));
          },
          [this, alive = std::weak_ptr<bool>(alive_)](std::exception_ptr error) {
            if (alive.lock() && !closed_) showLoadFailure(error);
          });
}

void SnapshotManagerPanel::showRows(std::vector<DriftHoldingSnapshot> rows) {
  loading_ = false;
  spinner_.stop();
  rows_ = std::move(rows);
  if (rows_.empty()) {
    body_.set_visible_child("empty");
    return;
  }
  if (list_) scroller_.remove();
  list_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  list_->set_margin_start(24);
  list_->set_margin_end(24);
  list_->set_margin_bottom(24);
  for (const auto& row : rows_) list_->pack_start(card(row), Gtk::PACK_SHRINK);
  scroller_.add(*list_);
  scroller_.show_all();
  body_.set_visible_child("list");
}

void SnapshotManagerPanel::showLoadFailure(std::exception_ptr error) {
  loading_ = false;
  spinner_.stop();
  error_.set_text(AsyncSectionFrame::errorText(error));
  body_.set_visible_child("error");
}

Gtk::Widget& SnapshotManagerPanel::card(const DriftHoldingSnapshot& row) {
  const auto texts = rules::snapshotCardTexts(row, holding_.currency());
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0));
  card->set_name("snapshot_card");
  card->get_style_context()->add_class("snapshot-card");
  const std::string accessibleName = texts.month + (texts.automatic ? std::string(" ") + rules::kAutoBadge : "") +
                                     ", " + texts.quantity + ", " + texts.total;
  if (texts.automatic) {
    Gtk::Widget& face = cardFace(texts);
    face.get_accessible()->set_name(accessibleName);
    card->pack_start(face, Gtk::PACK_EXPAND_WIDGET);
    return *card;
  }
  auto* open = Gtk::manage(new InteractiveGlow(
      cardFace(texts),
      [this, row, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) openEditor(row);
      },
      kCardRadius));
  open->set_name("snapshot_open");
  open->get_accessible()->set_name(accessibleName);
  card->pack_start(*open, Gtk::PACK_EXPAND_WIDGET);
  auto* remove = Gtk::manage(new Gtk::Button());
  remove->set_name("snapshot_delete");
  remove->get_style_context()->add_class("text-danger-button");
  remove->get_style_context()->add_class("snapshot-delete");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->add(*Gtk::manage(new MaterialIcon(kDeleteIcon, 20)));
  remove->get_accessible()->set_name(rules::kDeleteTitle);
  remove->set_tooltip_text(rules::kDeleteTitle);
  remove->set_valign(Gtk::ALIGN_CENTER);
  remove->set_margin_end(8);
  remove->signal_clicked().connect([this, id = row.id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) confirmDelete(id);
  });
  card->pack_end(*remove, Gtk::PACK_SHRINK);
  return *card;
}

void SnapshotManagerPanel::openEditor(const std::optional<DriftHoldingSnapshot>& existing) {
  if (closed_) return;
  const auto alive = std::weak_ptr<bool>(alive_);
  SnapshotEditorDialog::Setup setup{
      .owner = {.id = holding_.id(), .currency = holding_.currency(), .symbol = holding_.symbol(),
                .assetClass = holding_.assetClass()},
      .existing = existing,
      .onSaved = [this, alive, &container = context_.container()] {
        invalidateAll(container);
        if (alive.lock()) load();
      },
      .onFailed = [this, alive](std::exception_ptr error) {
        if (!alive.lock() || closed_) return;
        context_.snackBarHost().show({.message = rules::kSaveErrorPrefix + errorMessage(error)});
      }};
  showSnapshotEditor(context_, std::move(setup));
}

void SnapshotManagerPanel::confirmDelete(const std::string& snapshotId) {
  ProviderContainer& container = context_.container();
  showConfirmationDialog(context_.modalHost(), rules::kDeleteMessage, rules::kDeleteTitle)
      .then([this, &container, snapshotId, alive = std::weak_ptr<bool>(alive_)](bool confirmed) {
        if (!confirmed) return;
        DatabaseService::deleteHoldingSnapshot(snapshotId)
            .then(
                [this, &container, alive] {
                  invalidateAll(container);
                  if (alive.lock()) load();
                },
                [](std::exception_ptr error) { logSheetFailure(kDeleteFailurePrefix, error); });
      });
}

void showManageSnapshotsSheet(const ScreenContext& context, const InvestmentHolding& holding) {
  auto* panel = Gtk::manage(new SnapshotManagerPanel(context, holding));
  context.modalHost().push(ModalKind::sheet, *panel, [panel] { panel->closed(); });
}

}  // namespace vandrelle
