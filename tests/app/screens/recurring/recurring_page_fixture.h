#pragma once

#include <gtkmm/menuitem.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/recurring_transaction.h"
#include "app/models/transaction.h"
#include "app/screens/recurring/recurring_screen.h"
#include "app/screens/recurring/recurring_series_card.h"
#include "app/screens/recurring/recurring_sheet.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world showing the recurring page, with the moves a person makes
// on it and reads of what it wrote.
class RecurringPageTest : public ScreenWorldTest {
 protected:
  RecurringScreen& showPage(int width = ScreenWorld::kDefaultWidth);

  // Presses "+" and waits for the sheet; fails the test when none opens.
  RecurringSheetPanel& openNew();
  // Chooses "Edit" in the card's menu and waits for the sheet.
  RecurringSheetPanel& openEdit(const std::string& description);
  // Presses "+" and returns once the loads it started have answered.
  void pressAddAndSettle();

  static void type(RecurringSheetPanel& sheet, const std::string& description, const std::string& amount);
  // Chooses the entry of that name (the first one when names repeat).
  static void choose(Gtk::Widget& root, const std::string& field, const std::string& entry);
  // Picks `day` in the date picker that the first-date row opens.
  void pickFirstDate(RecurringSheetPanel& sheet, LocalDateTime day);
  // Presses the sheet's button and waits until the sheet has closed or its
  // save has ended.
  void save(RecurringSheetPanel& sheet);

  bool sheetOpen() { return world_.modalHost().depth() > 0; }
  bool waitUntilClosed();
  bool waitForCards(std::size_t count);
  RecurringSeriesCard& card(const std::string& description);
  // The labels of the card's menu, opened as a click would open it.
  std::vector<std::string> menuLabels(const std::string& description);
  void chooseInMenu(const std::string& description, const std::string& label);

  std::vector<RecurringTransaction> storedSeries();
  std::vector<Transaction> storedTransactions();
  // Writes the series and runs the engine, as a save from the sheet does.
  void seedSeries(const RecurringTransaction& series);
  static RecurringTransaction series(const std::string& id, const std::string& description, LocalDateTime first,
                                     bool active = true);
  // Fails every transaction insert while held: a store that refuses rows.
  void refuseTransactions();
  void acceptTransactions();

  RecurringScreen* page_ = nullptr;

 private:
  Gtk::MenuItem& menuItem(RecurringSeriesCard& card, const std::string& label);
};

}  // namespace vandrelle::testkit
