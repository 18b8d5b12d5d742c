#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "app/screens/snapshots/snapshot_editor_dialog.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "platform/clock/clock.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world with a holding's rows stored as given (no engine step in
// between), the value history opened over an empty page, a price server
// whose daily closes a test sets, and reads of what the sheet wrote.
class SnapshotManagerTest : public ScreenWorldTest {
 protected:
  SnapshotManagerTest();

  static InvestmentHolding stock();
  static InvestmentHolding flat();
  // Stores the holding (and its account) and the rows as they are.
  void store(const InvestmentHolding& holding, const std::vector<DriftHoldingSnapshot>& rows);
  static DriftHoldingSnapshot row(const std::string& id, const std::string& month, const std::string& source,
                                  double units = 10, double price = 187.4);

  SnapshotManagerPanel& open(const InvestmentHolding& holding);
  SnapshotManagerPanel& manager();
  bool waitForLoad();
  std::vector<std::string> shownMonths();
  Gtk::Widget& cardOf(const std::string& month);

  // Opens the editor for a new row, or for the card of `month`.
  SnapshotEditorDialog& openEditor(const std::string& month = "");
  SnapshotEditorDialog& editor();
  void type(const std::string& field, const std::string& text);
  std::string fieldText(const std::string& field);
  // Picks `day` in the date picker the month row opens.
  void pickMonth(std::chrono::local_days day);
  void save();
  bool editorOpen();

  std::vector<DriftHoldingSnapshot> storedRows(const std::string& holdingId);
  InvestmentHolding storedHolding(const std::string& id);
  void answerConfirmation(bool confirm);
  // The close of `ticker` on `day` that the chart service answers.
  void serveClose(const std::string& ticker, std::chrono::local_days day, double close);
  std::size_t chartRequests();
  int invalidations() const { return invalidations_; }

 private:
  struct Closes {
    std::mutex mutex;
    std::map<std::string, double> byTickerAndDay;  // guarded by mutex
  };
  std::shared_ptr<Closes> closes_ = std::make_shared<Closes>();
  int invalidations_ = 0;
  sigc::connection budgetsWatch_;
};

}  // namespace vandrelle::testkit
