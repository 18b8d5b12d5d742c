#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/database/holding_snapshots_table.h"
#include "app/screens/snapshots/snapshot_draft.h"
#include "app/widgets/date_row_button.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/async/liveness.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

class ScreenContext;

// The dialog that adds a snapshot to a holding's value history or corrects
// a hand-entered one: "Add Snapshot" / "Edit Snapshot", the "Month" row (a
// tap opens the date picker from 1 January 2000 to today, widened to hold
// the month shown), "Quantity", "Price per Unit" with its "Fetch historical
// price" button where a price can be found, the read-only "Total Value"
// (quantity × price while neither is negative), "Cancel" and "Save".
//
// A picked day becomes the month and fetches that day's price at once (for
// classes that have one); a price found fills the price with two decimals,
// none found changes nothing. Save writes a "manual" row for the month
// (snapshotToSave: the edited row keeps its id, so a new month moves it),
// fills the holding's gaps and runs `onSaved`; an error goes to `onFailed`.
// Either way the dialog then closes. "Save" works once: while it runs it is
// disabled and shows a spinner.
//
// Children named "snapshot_editor", "snapshot_editor_title", "month_row",
// "month_row_text", "quantity", "price", "fetch_price", "fetch_spinner",
// "total", "snapshot_cancel", "snapshot_save", "snapshot_save_spinner".
//
// Threads: main loop only.
class SnapshotEditorDialog : public Gtk::Box {
 public:
  struct Setup {
    snapshots::SnapshotOwner owner;
    std::optional<DriftHoldingSnapshot> existing;
    std::function<void()> onSaved;
    std::function<void(std::exception_ptr)> onFailed;
  };

  SnapshotEditorDialog(const ScreenContext& context, Setup setup);
  ~SnapshotEditorDialog() override;

  void setRoute(ModalHost::RouteId route) { route_ = route; }
  // The dialog left the screen: late answers change nothing.
  void closed() { closed_ = true; }

  void save();
  void fetchPrice(LocalDateTime day);
  const snapshots::SnapshotDraft& draft() const { return draft_; }
  bool fetching() const { return fetching_; }
  bool saving() const { return saving_; }

 private:
  // Signal handlers
  void onMonthRowPressed();
  void onNumberChanged();

  // Rebuild from state
  void showMonth();
  void showFetching();
  void showSaving();
  void close();
  Gtk::Widget& priceRow();
  Gtk::Widget& actions();

  const ScreenContext& context_;
  Setup setup_;
  snapshots::SnapshotDraft draft_;
  std::string newId_;
  bool fetching_ = false;
  unsigned fetchRequests_ = 0;
  bool saving_ = false;
  bool closed_ = false;
  std::optional<ModalHost::RouteId> route_;

  // Widgets
  Gtk::Label title_;
  Gtk::Box monthColumn_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label monthLabel_;
  DateRowButton monthRow_;
  LabeledTextField quantity_;
  LabeledTextField price_;
  Gtk::Button fetch_;
  Gtk::Spinner fetchSpinner_;
  LabeledTextField total_;
  Gtk::Button cancel_;
  Gtk::Button save_;
  Gtk::Spinner saveSpinner_;

  Liveness liveness_;
};

// Opens the editor over the top route: for a new snapshot of `owner`
// without `existing`, else for that row.
void showSnapshotEditor(const ScreenContext& context, SnapshotEditorDialog::Setup setup);

}  // namespace vandrelle
