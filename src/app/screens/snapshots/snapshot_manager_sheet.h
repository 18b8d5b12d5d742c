#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <memory>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "app/widgets/scroll_column.h"
#include "app/widgets/virtual_list.h"
#include "app/widgets/window_height_share.h"
#include "platform/async/liveness.h"

namespace vandrelle {

class ScreenContext;

// The value history of one holding, a bottom sheet 75 % of the window high:
// "Value History" over the holding's name with an add button, then one card
// per month, newest first (oneRowPerMonth of the engine's rows), or the
// two-line empty text. A card reads the month ("2024-03") with an "AUTO"
// badge on the engine's rows, "10.00 × EUR187.40" and "EUR1874.00" in the
// holding's currency code. Hand-entered rows open the editor on a tap and
// carry a delete button ("Delete Snapshot" asked first); the engine's rows
// react to nothing.
//
// The rows load when the sheet opens and again after every delete and save
// (not awaited: overlapping loads each show their rows as they end), each
// followed by invalidateAll. A load that fails shows "Error: " and the
// message; a failed delete is logged; a failed save says "Error saving
// snapshot: " and the error. The cards are a VirtualList: ten years of
// months build only the cards in view.
//
// Children named "snapshot_manager", "snapshot_manager_title",
// "snapshot_manager_name", "add_snapshot", "snapshots_spinner",
// "snapshots_empty", "snapshots_error", "snapshot_list", per card
// "snapshot_card", "snapshot_open", "snapshot_month", "snapshot_badge",
// "snapshot_quantity", "snapshot_total", "snapshot_delete".
//
// Threads: main loop only.
class SnapshotManagerPanel : public Gtk::Box {
 public:
  static constexpr double kHeightShare = 0.75;

  SnapshotManagerPanel(const ScreenContext& context, InvestmentHolding holding);
  ~SnapshotManagerPanel() override;

  // The sheet left the screen: loads that end later change nothing.
  void closed() { closed_ = true; }

  void load();
  void openEditor(const std::optional<DriftHoldingSnapshot>& existing);
  void confirmDelete(const std::string& snapshotId);
  bool loading() const { return loading_; }
  const std::vector<DriftHoldingSnapshot>& rows() const { return rows_; }
  // The cards' list: built cards in the order of `rows`.
  VirtualList& cards() { return list_; }

 private:
  // Rebuild from state
  void showRows(std::vector<DriftHoldingSnapshot> rows);
  void showLoadFailure(std::exception_ptr error);
  Gtk::Widget* card(bool automatic);
  void bindCard(Gtk::Widget& card, std::size_t index);
  Gtk::Widget& emptyFace();

  const ScreenContext& context_;
  InvestmentHolding holding_;
  std::vector<DriftHoldingSnapshot> rows_;
  bool loading_ = true;
  bool closed_ = false;
  WindowHeightShare height_;

  // Widgets
  Gtk::Box handle_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box titles_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label name_;
  Gtk::Button add_;
  Gtk::Stack body_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  Gtk::ScrolledWindow scroller_;
  ScrollColumn scrollColumn_;
  Gtk::Box listFrame_{Gtk::ORIENTATION_VERTICAL, 0};
  VirtualList list_;  // kinds: hand-entered, engine rows

  Liveness liveness_;
};

// Opens the value history of `holding` and returns at once.
void showManageSnapshotsSheet(const ScreenContext& context, const InvestmentHolding& holding);

}  // namespace vandrelle
