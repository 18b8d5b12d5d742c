#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/widgets/theme_host.h"
#include "app/services/app_storage.h"
#include "app/services/data_exchange/csv_export_reads.h"
#include "app/screens/data/data_management_section.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/atomic_file.h"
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
    Clock::setNowForTesting(localDateTime(2025, 3, 7, 9, 5));
    AppStorage::resetForTesting();
    ExchangeRateService::resetForTesting();
    DatabaseService::resetDatabaseForTesting();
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
    Clock::reset();
    ScreenTest::TearDown();
  }

  DataManagementSection::Context context() { return {PageContext(rig_.modalHost(), *page_), rig_.snackBarHost()}; }
  DataManagementSection::Refresh refresh() {
    return [this] { ++refreshes_; };
  }

  std::string message() {
    const auto& current = rig_.snackBarHost().current();
    return current ? current->message : "";
  }
  SnackBarTone tone() { return rig_.snackBarHost().current().value().tone; }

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

  static std::string documentWithoutTime(const std::string& text) {
    auto document = nlohmann::ordered_json::parse(text);
    document.erase("exportedAt");
    return document.dump();
  }

  testkit::ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  testkit::PrivateSessionBus bus_;
  testkit::TempDataHome data_;
  testkit::TempDirectory files_;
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
  const std::vector<Case> cases = {
      {[&] { return DataManagementSection::exportCsv(context()); }, "Save CSV Export",
       "vandrelle_transactions_2025-03-07_09-05.csv"},
      {[&] { return DataManagementSection::exportHoldingsCsv(context()); }, "Save Assets CSV",
       "vandrelle_assets_2025-03-07_09-05.csv"},
      {[&] { return DataManagementSection::backupData(context()); }, "Save Backup",
       "vandrelle_backup_2025-03-07_09-05.json"},
  };
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    pumpWait(cases[i].flow());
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
  EXPECT_EQ(pumpWait(readTransactionsExport()).text, readWholeFile(chosen));
}

TEST_F(DataManagementFlowTest, FailingWriteReportsExportFailedAndKeepsTheOldFile) {
  storeTransactions(12);
  StubFileChooserPortal portal;
  const auto chosen = files_.path() / "export.csv";
  std::ofstream(chosen) << "old";
  portal.answerWithFile(chosen);
  {
    testkit::FileSizeLimit limit(64);
    pumpWait(DataManagementSection::exportCsv(context()));
  }
  EXPECT_EQ(0u, message().find("Export failed: ")) << message();
  EXPECT_EQ(SnackBarTone::failed, tone());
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
  Clock::setNowForTesting(localDateTime(2025, 3, 7, 10, 0));
  EXPECT_EQ(documentWithoutTime(pumpWait(DatabaseService::exportToJson())),
            documentWithoutTime(readWholeFile(chosen)));
}

TEST_F(DataManagementFlowTest, RestoreOfTextThatIsNotJsonFailsAndChangesNothing) {
  storeTransactions(2);
  const auto before = pumpWait(DatabaseService::exportToJson());
  StubFileChooserPortal portal;
  std::ofstream(files_.path() / "notes.json") << "not json";
  portal.answerWithFile(files_.path() / "notes.json");
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  EXPECT_EQ("Restore failed: The backup is not valid JSON.", message());
  EXPECT_EQ(SnackBarTone::failed, tone());
  EXPECT_EQ(before, pumpWait(DatabaseService::exportToJson()));
  EXPECT_EQ(0, refreshes_);
}

TEST_F(DataManagementFlowTest, RestoreReplacesTheStoreKeepsSyncStateAndASafetyCopy) {
  storeTransactions(2);
  const auto backup = files_.path() / "backup.json";
  writeFileAtomically(backup, pumpWait(DatabaseService::exportToJson()));
  storeTransactions(5);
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

  const auto copy = data_.supportDirectory() / "backups" / "pre-restore-20250307-090500.json";
  ASSERT_TRUE(fs::exists(copy));
  rig_.snackBarHost().dismissCurrent();
  portal.answerWithFile(copy);
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  EXPECT_EQ(documentWithoutTime(beforeRestore), documentWithoutTime(pumpWait(DatabaseService::exportToJson())))
      << "the safety copy undoes the restore";
}

TEST_F(DataManagementFlowTest, TransactionsImportReportsItsCountsAndRefreshesOnlyWhenItAdded) {
  StubFileChooserPortal portal;
  portal.answerWithFile(fixture("it_conto.csv"));
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  EXPECT_EQ("Imported 3 transactions \u2022 1 duplicates skipped \u2022 3 rows skipped \u2022 3 auto-categorized "
            "\u2022 0 debt links resolved",
            message());
  EXPECT_EQ(SnackBarTone::done, tone());
  EXPECT_EQ(1, refreshes_);
  EXPECT_EQ(3u, pumpWait(DatabaseService::getTransactions()).size());

  rig_.snackBarHost().dismissCurrent();
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  EXPECT_EQ("No new transactions imported \u2022 4 duplicates \u2022 3 invalid rows", message());
  EXPECT_EQ(SnackBarTone::nothingToDo, tone());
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
  EXPECT_EQ(0u, message().find("Holdings: +")) << message();
  EXPECT_EQ(SnackBarTone::done, tone());
  EXPECT_EQ(1, refreshes_);
}

TEST_F(DataManagementFlowTest, CancelledPicksEndQuietly) {
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  pumpWait(DataManagementSection::restoreData(context(), refresh()));
  pumpWait(DataManagementSection::importCsv(context(), refresh()));
  pumpWait(DataManagementSection::importHoldingsCsv(context(), refresh()));
  EXPECT_EQ(3u, portal.requests().size());
  EXPECT_EQ("", message());
  EXPECT_EQ(0, refreshes_);
}

}  // namespace
}  // namespace vandrelle
