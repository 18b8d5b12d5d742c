/*
 * Tests DataManagementSection's export, backup, restore and import flows the way a user runs them.
 * A stub portal on a private session bus answers each file dialog, and each outcome is read from
 * the snack bar's message and tone, from the file written and from the store. The clock is fixed,
 * so suggested file names and the name of the pre-restore safety copy are known in advance.
 * refresh() counts how often a flow asks the page to reload, so tests can check that a reload
 * follows only a change to the store.
 */
#include <gtkmm/label.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/data/row_progress_text.h"
#include "app/widgets/progress_bar.h"
#include "app/widgets/theme_host.h"
#include "app/services/app_storage.h"
#include "app/services/data_exchange/csv_export_reads.h"
#include "app/screens/data/data_management_section.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/stub_file_chooser_portal.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::pumpWait;
using testkit::StubFileChooserPortal;

std::string fixture(const std::string& name) { return std::string(VANDRELLE_CSV_FIXTURES) + "/" + name; }

// A page on a shown window over a store of its own, GTK set to use the
// portal on a session bus of the test's own, and "now" fixed at 7 March
// 2025, 09:05.
class DataManagementFlowTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Every suggested name ends in this fixed minute, and the safety copy's name ends in the same
    // time down to the second.
    Clock::setNowForTesting(localDateTime(2025, 3, 7, 9, 5));
    AppStorage::resetForTesting();
    ExchangeRateService::resetForTesting();
    DatabaseService::resetDatabaseForTesting();
    // Storage is reset before init and awaited, so the restore test's sync stamp is written into
    // fresh storage.
    pumpWait(AppStorage::init());
    ThemeHost::instance().apply(AppTheme::lightTheme());
    page_ = Gtk::manage(new Gtk::Label("More"));
    rig_.setPage(*page_);
    showInWindow(rig_.modalHost());
  }

  void TearDown() override {
    DatabaseService::resetDatabaseForTesting();
    ExchangeRateService::resetForTesting();
    AppStorage::resetForTesting();
    // The real clock comes back, so later tests do not inherit the fixed time.
    Clock::reset();
    ScreenTest::TearDown();
  }

  // The snack bar host is where every flow reports its result; the page context is where its
  // dialogs go.
  DataManagementSection::Context context() { return {PageContext(rig_.modalHost(), *page_), rig_.snackBarHost()}; }
  DataManagementSection::Refresh refresh() {
    // The lambda only counts calls; a test compares refreshes_ to how many times the store
    // changed.
    return [this] { ++refreshes_; };
  }

  std::string message() {
    const auto& current = rig_.snackBarHost().current();
    // An empty string stands for "no snack shown", which is how a cancel is checked.
    return current ? current->message : "";
  }
  // value() throws when nothing is shown, so call this only after a flow has reported.
  SnackBarTone tone() { return rig_.snackBarHost().current().value().tone; }

  // Transactions get ids t0 upward, an amount of 10 plus the index and a day of 1 plus the index;
  // a count of 12 gives t0 to t11 with amounts 10 to 21.
  void storeTransactions(int count) {
    pumpWait(DatabaseService::insertAccount(Account({.id = "acc-1", .name = "Conto", .type = "checking"})));
    for (int i = 0; i < count; ++i)
      pumpWait(DatabaseService::insertTransaction(
          Transaction({.id = "t" + std::to_string(i), .accountId = "acc-1", .amount = 10.0 + i,
                       .date = localDate(2025, 1, 1 + i), .description = "Shop " + std::to_string(i),
                       .category = "Groceries", .currency = "EUR"})));
  }

  void storeHolding() {
    pumpWait(DatabaseService::insertAccount(Account({.id = "brk", .name = "Broker", .type = "broker"})));
    pumpWait(DatabaseService::insertInvestmentHolding(
        InvestmentHolding({.id = "h1", .accountId = "brk", .symbol = "FLAT", .name = "Flat",
                           .assetClass = "real_estate", .units = 1, .price = 1000, .currency = "EUR"})));
  }

  // exportedAt is stamped at export time, so two exports are compared without it; ordered_json
  // keeps the key order, so the dumps are compared as written.
  static std::string documentWithoutTime(const std::string& text) {
    auto document = nlohmann::ordered_json::parse(text);
    document.erase("exportedAt");
    return document.dump();
  }

  testkit::ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  testkit::PrivateSessionBus bus_;
  testkit::TempDataHome data_;
  testkit::TempDirectory files_;
  // This line has to come after files_, because its initializer reads that directory's path.
  testkit::ScopedEnvironmentVariable homeVariable_{"HOME", files_.path().string()};
  testkit::TestScreenContext rig_;
  Gtk::Widget* page_ = nullptr;  // not owned
  int refreshes_ = 0;
};

TEST_F(DataManagementFlowTest, SaveDialogsSuggestNamesAfterTheClockWithTheirTitles) {
  storeTransactions(1);
  storeHolding();
  struct Case {
    std::function<Task<void>()> flow;
    std::string title;
    std::string name;
  };
  // Each case pairs a flow with the dialog title and suggested name the portal must receive.
  const std::vector<Case> cases = {
      {[&] { return DataManagementSection::exportCsv(context()); }, "Save CSV Export",
       "vandrelle_transactions_2025-03-07_09-05.csv"},
      {[&] { return DataManagementSection::exportHoldingsCsv(context()); }, "Save Assets CSV",
       "vandrelle_assets_2025-03-07_09-05.csv"},
      {[&] { return DataManagementSection::backupData(context()); }, "Save Backup",
       "vandrelle_backup_2025-03-07_09-05.json"},
  };
  // One stub answers all three requests with a cancel, so the requests pile up in order.
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    pumpWait(cases[i].flow());
    // ASSERT stops the test before indexing past the end if a flow made no request or more than
    // one.
    ASSERT_EQ(i + 1, portal.requests().size());
    EXPECT_EQ(cases[i].title, portal.requests()[i].title);
    EXPECT_EQ(cases[i].name, portal.requests()[i].currentName);
    EXPECT_EQ("", message()) << "a cancel shows nothing";
  }
}

TEST_F(DataManagementFlowTest, EmptyStoreHasNothingToExportAndOpensNoDialog) {
  StubFileChooserPortal portal;
  pumpWait(DataManagementSection::exportCsv(context()));
  EXPECT_EQ("No transactions to export", message());
  EXPECT_EQ(SnackBarTone::nothingToDo, tone());
  // Dismissing the snack lets the next check read the holdings flow's message rather than the one
  // before it.
  rig_.snackBarHost().dismissCurrent();
  pumpWait(DataManagementSection::exportHoldingsCsv(context()));
  EXPECT_EQ("No holdings to export", message());
  EXPECT_EQ(SnackBarTone::nothingToDo, tone());
  EXPECT_TRUE(portal.requests().empty());
}

TEST_F(DataManagementFlowTest, ExportWritesTheFileThenCountsItsRows) {
  storeTransactions(12);
  StubFileChooserPortal portal;
  const auto chosen = files_.path() / "export.csv";
  portal.answerWithFile(chosen);
  pumpWait(DataManagementSection::exportCsv(context()));
  EXPECT_EQ("Exported 12 transactions successfully!", message());
  EXPECT_EQ(SnackBarTone::done, tone());
  // The file must match what readTransactionsExport yields for the same store.
  EXPECT_EQ(pumpWait(readTransactionsExport()).text, readWholeFile(chosen));
}

TEST_F(DataManagementFlowTest, FailingWriteReportsExportFailedAndKeepsTheOldFile) {
  storeTransactions(12);
  StubFileChooserPortal portal;
  const auto chosen = files_.path() / "export.csv";
  std::ofstream(chosen) << "old";
  portal.answerWithFile(chosen);
  {
    // The limit is scoped, so only this export runs under it; 64 bytes is less than 12 rows of CSV
    // need.
    testkit::FileSizeLimit limit(64);
    pumpWait(DataManagementSection::exportCsv(context()));
  }
  EXPECT_EQ(0u, message().find("Export failed: ")) << message();
  EXPECT_EQ(SnackBarTone::failed, tone());
  // The earlier content survives the failed write.
  EXPECT_EQ("old", readWholeFile(chosen));
}

TEST_F(DataManagementFlowTest, BackupIsTheFullStateDocument) {
  storeTransactions(2);
  StubFileChooserPortal portal;
  const auto chosen = files_.path() / "backup.json";
  portal.answerWithFile(chosen);
  pumpWait(DataManagementSection::backupData(context()));
  EXPECT_EQ("Backup saved successfully!", message());
  EXPECT_EQ(SnackBarTone::done, tone());
  // The clock moves on before the second export, so the two exportedAt values differ and
  // documentWithoutTime is needed.
  Clock::setNowForTesting(localDateTime(2025, 3, 7, 10, 0));
  EXPECT_EQ(documentWithoutTime(pumpWait(DatabaseService::exportToJson())),
            documentWithoutTime(readWholeFile(chosen)));
}

TEST_F(DataManagementFlowTest, RestoreOfTextThatIsNotJsonFailsAndChangesNothing) {
  storeTransactions(2);
  // The snapshot taken before the restore is compared after it, to show a failed restore changed
  // nothing.
  const auto before = pumpWait(DatabaseService::exportToJson());
  StubFileChooserPortal portal;
  std::ofstream(files_.path() / "notes.json") << "not json";
  portal.answerWithFile(files_.path() / "notes.json");
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  EXPECT_EQ("Restore failed: The backup is not valid JSON.", message());
  EXPECT_EQ(SnackBarTone::failed, tone());
  EXPECT_EQ(before, pumpWait(DatabaseService::exportToJson()));
  // A failed restore must not ask the page to reload.
  EXPECT_EQ(0, refreshes_);
}

TEST_F(DataManagementFlowTest, RestoreReplacesTheStoreKeepsSyncStateAndASafetyCopy) {
  storeTransactions(2);
  const auto backup = files_.path() / "backup.json";
  // The backup holds the first two transactions; the store then grows, so the restore has to bring
  // the count back to 2.
  writeFileAtomically(backup, pumpWait(DatabaseService::exportToJson()));
  storeTransactions(5);
  // The sync stamp is set after the backup was taken, so keeping it shows the restore leaves sync
  // state alone.
  pumpWait(AppStorage::setString("sync_state_last_stamp_transactions", "device-stamp"));
  const auto beforeRestore = pumpWait(DatabaseService::exportToJson());

  StubFileChooserPortal portal;
  portal.answerWithFile(backup);
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  EXPECT_EQ("Backup restored successfully!", message());
  EXPECT_EQ(SnackBarTone::done, tone());
  EXPECT_EQ(1, refreshes_);
  EXPECT_EQ(2u, pumpWait(DatabaseService::getTransactions()).size());
  EXPECT_EQ("device-stamp", AppStorage::getString("sync_state_last_stamp_transactions").value_or(""));
  EXPECT_EQ(0u, rig_.modalHost().depth()) << "the spinner has gone";

  // The safety copy is written under the backups folder of the support directory, named after the
  // fixed time to the second.
  const auto copy = data_.supportDirectory() / "backups" / "pre-restore-20250307-090500.json";
  ASSERT_TRUE(fs::exists(copy));
  rig_.snackBarHost().dismissCurrent();
  // Restoring the safety copy must bring back the state from just before the first restore.
  portal.answerWithFile(copy);
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  EXPECT_EQ(documentWithoutTime(beforeRestore), documentWithoutTime(pumpWait(DatabaseService::exportToJson())))
      << "the safety copy undoes the restore";
}

TEST_F(DataManagementFlowTest, TransactionsImportReportsItsCountsAndRefreshesOnlyWhenItAdded) {
  StubFileChooserPortal portal;
  portal.answerWithFile(fixture("it_conto.csv"));
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  // Counts are joined with a bullet character, U+2022.
  EXPECT_EQ("Imported 3 transactions \u2022 1 duplicates skipped \u2022 3 rows skipped \u2022 3 auto-categorized "
            "\u2022 0 debt links resolved",
            message());
  EXPECT_EQ(SnackBarTone::done, tone());
  EXPECT_EQ(1, refreshes_);
  EXPECT_EQ(3u, pumpWait(DatabaseService::getTransactions()).size());

  rig_.snackBarHost().dismissCurrent();
  // The portal still answers with the same file. Its 3 new rows plus the 1 duplicate from the
  // first run make 4 duplicates, and the 3 skipped rows come back as 3 invalid rows.
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  EXPECT_EQ("No new transactions imported \u2022 4 duplicates \u2022 3 invalid rows", message());
  EXPECT_EQ(SnackBarTone::nothingToDo, tone());
  // An import that adds nothing must not reload the page.
  EXPECT_EQ(1, refreshes_) << "nothing new, nothing to refresh";
}

TEST_F(DataManagementFlowTest, ImportOfAFileThatIsNotUtf8FailsAndChangesNothing) {
  const auto before = pumpWait(DatabaseService::exportToJson());
  StubFileChooserPortal portal;
  portal.answerWithFile(fixture("utf16_tab.csv"));
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  EXPECT_EQ(0u, message().find("Import failed: ")) << message();
  EXPECT_EQ(SnackBarTone::failed, tone());
  EXPECT_EQ(before, pumpWait(DatabaseService::exportToJson()));
  EXPECT_EQ(0, refreshes_);
}

TEST_F(DataManagementFlowTest, HoldingsImportReportsWhatChanged) {
  StubFileChooserPortal portal;
  portal.answerWithFile(fixture("holdings_export.csv"));
  pumpWait(DataManagementSection::importHoldingsCsv(context(), refresh()));
  // Only the message's prefix is checked.
  EXPECT_EQ(0u, message().find("Holdings: +")) << message();
  EXPECT_EQ(SnackBarTone::done, tone());
  EXPECT_EQ(1, refreshes_);
}

// Counts are grouped with commas. The share is done over total: 12000 of 50000 gives 0.24, 0 of 0
// gives 0 rather than a division by zero, and 9 of 7 is capped at 1.
TEST(RowProgressText, CountsAreGroupedByThousands) {
  EXPECT_EQ("12,000 of 50,000 rows", rowProgressText(12000, 50000));
  EXPECT_EQ("0 of 7 rows", rowProgressText(0, 7));
  EXPECT_EQ("199,999 of 1,234,567 rows", rowProgressText(199999, 1234567));
  EXPECT_DOUBLE_EQ(0.24, rowProgressShare(12000, 50000));
  EXPECT_DOUBLE_EQ(0, rowProgressShare(0, 0));
  EXPECT_DOUBLE_EQ(1, rowProgressShare(9, 7));
}

// A bank file of 120,000 new rows: the write takes long enough to be seen
// half-way, in each theme (the second file's amounts differ, so it is new too).
TEST_F(DataManagementFlowTest, ALargeImportShowsTheRowsDoneBesideTheSpinnerWhileItWrites) {
  constexpr int kRows = 120'000;
  const struct {
    const ThemeData& theme;
    const char* screenshot;
  } kThemes[] = {{AppTheme::lightTheme(), "import_progress_half_way_light.png"},
                 {AppTheme::darkTheme(), "import_progress_half_way_dark.png"}};
  int round = 0;
  page_->set_valign(Gtk::ALIGN_START);  // the page's word clear of the spinner in the pictures
  page_->set_margin_top(24);
  for (const auto& theme : kThemes) {
    SCOPED_TRACE(theme.screenshot);
    ThemeHost::instance().apply(theme.theme);
    std::string text = "Date,Description,Amount,Account\n";
    // Each row gets a month from 1 to 9, a day from 10 to 19 and one of 500 descriptions. The
    // amount is round times kRows plus i plus 1, so the first file's amounts run from 1 to 120000
    // and the second's from 120001 to 240000, and the second import finds no duplicates.
    for (int i = 0; i < kRows; ++i)
      text += "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + ",Shop " + std::to_string(i % 500) +
              "," + std::to_string(round * kRows + i + 1) + ",Conto\n";
    const auto file = files_.path() / ("large-" + std::to_string(round++) + ".csv");
    writeFileAtomically(file, text);
    StubFileChooserPortal portal;
    portal.answerWithFile(file);

    // The flow is started but not awaited, so the loop below can watch it while it runs.
    const auto flow = DataManagementSection::importCsv(context(), refresh());
    Gtk::Widget* count = nullptr;
    ProgressBar* bar = nullptr;
    // Half-way: the counts reach the main loop while the worker writes.
    ASSERT_TRUE(testkit::pumpUntil(
        [&] {
          count = WidgetFinder::findByName(rig_.modalHost(), "row_progress_count");
          bar = dynamic_cast<ProgressBar*>(WidgetFinder::findByName(rig_.modalHost(), "row_progress_bar"));
          // Both widgets must exist, the count must be showing and the bar must be at least 0.4
          // full before the check goes ahead.
          return count && bar && WidgetFinder::isShowing(*count) && bar->progress() >= 0.4;
        },
        std::chrono::seconds(60)));
    // Still unfinished here proves the progress was seen in the middle of the import and not after
    // it.
    ASSERT_FALSE(flow.isReady()) << "seen before the import ended";
    const std::string shown = WidgetFinder::labelText(*count);
    // The done count is read back from the label: "48,000 of 120,000 rows" becomes "48,000", and
    // then 48000 once the commas are dropped.
    std::string digits = shown.substr(0, shown.find(" of "));
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    const auto done = std::stoul(digits);
    EXPECT_EQ(rowProgressText(done, kRows), shown);
    EXPECT_LT(done, static_cast<unsigned long>(kRows));
    // The bar and the label are checked against the same count.
    EXPECT_DOUBLE_EQ(rowProgressShare(done, kRows), bar->progress()) << "the bar and the count agree";
    EXPECT_TRUE(WidgetFinder::isShowing(*bar));
    EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(rig_.modalHost(), "modal_spinner")));
    // The fill must follow the theme's primary colour, in each theme.
    EXPECT_EQ(ThemeHost::instance().colors().primary, bar->fill());
    // Waiting for a frame makes the screenshot show the state just checked.
    ASSERT_TRUE(testkit::waitForNextFrame(rig_.modalHost()));
    testkit::saveScreenshot(*window_, theme.screenshot);

    // The rest of the write gets a longer timeout than the wait above.
    pumpWait(flow, std::chrono::seconds(120));
    EXPECT_EQ(0u, message().find("Imported 120000 transactions")) << message();
    EXPECT_EQ(0u, rig_.modalHost().depth()) << "the spinner has gone";
    rig_.snackBarHost().dismissCurrent();
  }
}

TEST_F(DataManagementFlowTest, CancelledPicksEndQuietly) {
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  pumpWait(DataManagementSection::importHoldingsCsv(context(), refresh()));
  // Each of the three flows asks once and then ends on the cancel, with no message and no reload.
  EXPECT_EQ(3u, portal.requests().size());
  EXPECT_EQ("", message());
  EXPECT_EQ(0, refreshes_);
}

}  // namespace
}  // namespace vandrelle
