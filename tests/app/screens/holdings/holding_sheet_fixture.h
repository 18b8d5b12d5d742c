#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/widgets/labeled_text_field.h"
#include "tests/support/request_gate.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world with the holding sheet opened over an empty page, a price
// server whose quotes a test sets (and may hold back), and reads of what the
// sheet wrote.
class HoldingSheetTest : public ScreenWorldTest {
 protected:
  HoldingSheetTest();
  ~HoldingSheetTest() override;

  static Account broker() { return Account({.id = "b", .name = "Broker", .type = "broker", .currency = "EUR"}); }
  static Account equity() { return Account({.id = "e", .name = "Home", .type = "equity", .currency = "EUR"}); }
  static Account credit() {
    return Account({.id = "c", .name = "Credit line", .type = "line_of_credit", .currency = "EUR"});
  }

  HoldingSheetPanel& open(const Account& account, const std::optional<InvestmentHolding>& edited = std::nullopt);
  Gtk::Widget& sheet();
  HoldingSheetPanel& panel();

  LabeledTextField& field(const std::string& name);
  std::string text(const std::string& name) { return field(name).text(); }
  void type(const std::string& name, const std::string& text) { field(name).setText(text); }
  // Chooses the entry with that name in a drop-down, as the user would.
  void choose(const std::string& dropDown, const std::string& entry);
  std::string shownEntry(const std::string& dropDown);
  // Whether a label with exactly this text is on screen in the sheet.
  bool showsLabel(const std::string& text);
  bool spinnerShown();
  void save();
  std::string saveButtonName();
  // Picks `day` in the date picker opened from the date row.
  void pickDate(std::chrono::local_days day);

  bool sheetOpen() { return world_.modalHost().depth() > 0; }
  bool waitUntilClosed();
  std::vector<InvestmentHolding> holdingsOf(const std::string& accountId);
  std::vector<DriftHoldingSnapshot> snapshotsOf(const std::string& holdingId);
  int invalidations() const { return invalidations_; }

  // The Yahoo quote of `symbol` answers `price`; with `held` the answer waits
  // until `release(symbol)`.
  void answerQuote(const std::string& symbol, double price, bool held = false);
  void release(const std::string& symbol);
  // The symbols the quote requests asked for, in order.
  std::vector<std::string> quotedSymbols();

 private:
  // What the quote handler answers; shared with the server's threads, which
  // may outlive the fixture.
  struct QuoteBook {
    std::mutex mutex;
    std::map<std::string, double> quotes;                        // guarded by mutex
    std::map<std::string, std::shared_ptr<RequestGate>> gates;  // guarded by mutex
    CannedResponse answer(const RecordedRequest& request);
  };

  int invalidations_ = 0;
  sigc::connection budgetsWatch_;
  std::shared_ptr<QuoteBook> quotes_ = std::make_shared<QuoteBook>();
};

}  // namespace vandrelle::testkit
