// The real program exporting transactions where no desktop portal answers:
// the in-app file browser takes the portal's place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/transaction.h"
#include "app/services/ledger/database_service.h"
#include "embedding/app_entry_point.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Adds to RealProgram a store written before start, a lookup of exported files in the home folder,
// and window screenshots for the test artifacts.
class ExportWithoutPortal : public RealProgram {
 protected:
  // The store the program will open: one account with one transaction,
  // written before the program starts.
  void fillStore() {
    // The engine writes where XDG_DATA_HOME points, so the variable is set to the program's data
    // home only for this scope; the program reads the same place later.
    ScopedEnvironmentVariable dataHomeVariable("XDG_DATA_HOME", dataHome().string());
    // The id must be set before the database calls and cleared again at the end, so nothing in the
    // test process stays tied to the program's folder.
    setApplicationId(VANDRELLE_APPLICATION_ID);
    pumpWait(DatabaseService::insertAccount(
        Account({.id = "acc-1", .name = "Conto Corrente", .type = "checking", .balance = 100, .currency = "EUR"})));
    pumpWait(DatabaseService::insertTransaction(Transaction({.id = "t-1", .accountId = "acc-1", .amount = 12.5,
                                                             .date = localDateTime(2026, 3, 5, 0, 0),
                                                             .description = "Lunch", .category = "Others",
                                                             .currency = "EUR"})));
    // The store is closed before the program opens it, so the test process no longer holds it
    // open.
    DatabaseService::close();
    setApplicationId("");
  }

  // Scans only the top level of the home folder; an empty vector when no name starts with the
  // export prefix.
  std::vector<std::filesystem::path> exportedFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(homeFolder()))
      if (entry.path().filename().string().starts_with("vandrelle_transactions_")) files.push_back(entry.path());
    return files;
  }

  void screenshot(unsigned long window, const std::string& name) const {
    const auto file = artifactsDirectory() / name;
    // The exit status is ignored, so a failed screenshot never fails the test.
    std::system(("import -window " + std::to_string(window) + " " + file.string()).c_str());
  }
};

TEST_F(ExportWithoutPortal, TransactionsAreSavedThroughTheInAppBrowserAndTheSnackBarSaysHowMany) {
  fillStore();
  // GTK_USE_PORTAL=1 makes GTK ask a desktop portal for the file chooser; with no portal
  // answering, the program falls back to its own browser.
  start({{"GTK_USE_PORTAL", "1"}});
  const unsigned long window = waitForWindow();
  ASSERT_NE(0u, window) << programErrors();
  AccessibleProgram program(VANDRELLE_APPLICATION_ID);

  // pumpUntil retries the press until it succeeds, because the control may not be in the
  // accessible tree yet.
  ASSERT_TRUE(pumpUntil([&] { return program.press("More"); })) << programErrors();
  ASSERT_TRUE(pumpUntil([&] { return program.press("Export CSV"); })) << programErrors();
  ASSERT_TRUE(pumpUntil([&] { return program.shows("Export Data"); }));
  ASSERT_TRUE(pumpUntil([&] { return program.press("Transactions"); }));
  // The portal is asked first; with none on the bus the browser opens in HOME.
  ASSERT_TRUE(pumpUntil([&] { return program.shows("Go up one folder") && program.shows(homeFolder().string()); }))
      << programErrors() << program.outline();
  screenshot(window, "real_program_export_browser.png");
  ASSERT_TRUE(program.press("Save"));

  ASSERT_TRUE(pumpUntil([&] { return program.shows("Exported 1 transactions successfully!"); })) << programErrors();
  screenshot(window, "real_program_export_snack_bar.png");
  const auto files = exportedFiles();
  // Exactly one file is expected, so a leftover export from another run would also fail here.
  ASSERT_EQ(1u, files.size());
  EXPECT_TRUE(files.front().filename().string().ends_with(".csv"));
  const std::string text = readFile(files.front());
  EXPECT_TRUE(text.starts_with("Date,Description,Original Description,Category,Amount,Type,Currency,Account,"))
      << text;
  // The transaction's local midnight is written with milliseconds, the original description is
  // empty, and the amount 12.5 is listed as an Expense with the account's name and type.
  EXPECT_NE(std::string::npos, text.find("2026-03-05T00:00:00.000,Lunch,,Others,12.5,Expense,EUR,Conto Corrente,checking"))
      << text;
}

}  // namespace
}  // namespace vandrelle::testkit
