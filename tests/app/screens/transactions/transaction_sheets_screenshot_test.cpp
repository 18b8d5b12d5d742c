/*
 * Saves screenshots of the add sheet, the edit sheet and the date picker once for each entry in
 * kThemes, for a person to look over. Each test applies a theme, opens a sheet over the fixture's
 * three euro accounts and fills it. It then saves the shot and closes every route, so the next
 * theme starts from an empty modal host.
 */
#include <string>

#include "app/widgets/theme_host.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the two sheets and the date picker in both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class TransactionSheetsScreenshotTest : public TransactionSheetTest {
 protected:
  const std::vector<Account> accounts_ = {
      Account({.id = "a", .name = "Everyday checking", .type = "checking", .currency = "EUR"}),
      Account({.id = "s", .name = "Rainy-day savings", .type = "savings", .currency = "EUR"}),
      Account({.id = "x", .name = "Brokerage", .type = "broker", .currency = "EUR"})};
};

TEST_F(TransactionSheetsScreenshotTest, AddSheetWithTheReceivingField) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto* panel = openAdd(accounts_, std::string("a"));
    ASSERT_NE(nullptr, panel);
    type(panel->form(), "Monthly savings", "250.00");
    // Transfers is chosen first because the receiving account field appears only after that
    // category is picked.
    choose(*panel, "category", "Transfers");
    choose(*panel, "receiving_account", "Rainy-day savings");
    saveShot(std::string("add_transaction_sheet_") + name + ".png");
    closeAll();
  }
}

TEST_F(TransactionSheetsScreenshotTest, EditSheet) {
  // openEdit does not seed anything, so the accounts and the stored row are seeded once before the
  // theme loop.
  for (const auto& account : accounts_) world_.seedAccount(account);
  const auto row = ScreenWorld::transaction("t", "a", 86.4, false, "Groceries");
  world_.seedTransactions({row});
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    // The sheet is handed a transaction whose description differs from the stored row; only the
    // handed-in values are used to open it.
    openEdit(accounts_, Transaction({.id = "t", .accountId = "a", .amount = 86.4, .date = ScreenWorld::kNow,
                                     .description = "Weekly shop", .category = "Groceries", .currency = "EUR"}));
    saveShot(std::string("edit_transaction_sheet_") + name + ".png");
    closeAll();
  }
}

TEST_F(TransactionSheetsScreenshotTest, DatePicker) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto* panel = openAdd(accounts_, std::string("a"));
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(WidgetFinder::activate(*panel, "date_row"));
    // The picker is expected to be the top content itself, not nested inside another route.
    auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
    ASSERT_NE(nullptr, picker);
    // Waiting until the picker is on screen keeps a half-shown dialog out of the shot.
    ASSERT_TRUE(waitUntilOnScreen(*picker));
    saveShot(std::string("date_picker_") + name + ".png");
    closeAll();
  }
}

}  // namespace
}  // namespace vandrelle::testkit
