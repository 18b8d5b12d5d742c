#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world with the sheets opened over an empty page, and reads of
// what the sheets wrote.
class TransactionSheetTest : public ScreenWorldTest {
 protected:
  TransactionSheetTest();
  ~TransactionSheetTest() override;

  // Seeds the accounts and opens the add sheet with them; null when no
  // sheet opened.
  AddTransactionPanel* openAdd(const std::vector<Account>& accounts,
                               const std::optional<std::string>& defaultAccountId = std::nullopt);
  EditTransactionPanel& openEdit(const std::vector<Account>& accounts, const Transaction& transaction);

  // Types into the form's two text fields.
  static void type(TransactionForm& form, const std::string& description, const std::string& amount);
  // Chooses the entry with that name in a drop-down of the form.
  static void choose(Gtk::Widget& root, const std::string& field, const std::string& entry);

  bool sheetOpen() { return world_.modalHost().depth() > 0; }
  bool waitUntilClosed();
  std::vector<Transaction> stored();
  double balanceOf(const std::string& accountId);
  std::vector<InvestmentHolding> holdingsOf(const std::string& accountId);
  // How often the data providers were made to compute again.
  int invalidations() const { return invalidations_; }

 private:
  int invalidations_ = 0;
  sigc::connection budgetsWatch_;
};

}  // namespace vandrelle::testkit
