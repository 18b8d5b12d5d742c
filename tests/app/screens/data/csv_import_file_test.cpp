/*
 * Drives CsvImportService's two file flows end to end: each test sets what a stub portal on a
 * private session bus answers, then pumps the main loop until the returned task ends. The
 * transactions flow only parses and reports counts, so its tests check that the store stays empty,
 * while the holdings flow writes what it reads into the store. A cancel or a file of only white
 * space yields an empty optional. Text that is not UTF-8 raises a runtime_error whose message
 * names the encoding it found.
 */
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/screens/data/csv_import_service.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/page_context.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/stub_file_chooser_portal.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::pumpWait;
using testkit::StubFileChooserPortal;

// The fixture directory is fixed at build time through the VANDRELLE_CSV_FIXTURES macro.
fs::path fixture(const std::string& name) { return fs::path(VANDRELLE_CSV_FIXTURES) / name; }

// A page on a shown window, a stub portal on a session bus of the test's own
// that answers with the file a test sets, and a store of the test's own.
class CsvImportFromFileTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Resetting before each test makes storedAccounts start from zero whatever an earlier test
    // wrote.
    DatabaseService::resetDatabaseForTesting();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    page_ = Gtk::manage(new Gtk::Label("More"));
    host_.setContent(*page_);
    showInWindow(host_);
  }
  void TearDown() override {
    DatabaseService::resetDatabaseForTesting();
    ScreenTest::TearDown();
  }

  // The answer has to be set before the flow asks. pumpWait runs the main loop until the task
  // ends, then hands back its value or rethrows its error, which the encoding test relies on.
  std::optional<CsvTransactionImportResult> importFile(const fs::path& file) {
    portal_->answerWithFile(file);
    return pumpWait(CsvImportService::importFromFile(PageContext(host_, *page_)));
  }
  static std::size_t storedAccounts() { return pumpWait(DatabaseService::getAccounts()).size(); }

  // Members are built in declaration order and destroyed in reverse, so GTK is told to use the
  // portal and the bus is up before the portal registers on it, and the portal leaves before the
  // bus goes.
  testkit::ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  testkit::PrivateSessionBus bus_;
  std::optional<StubFileChooserPortal> portal_{std::in_place};
  testkit::TempDataHome home_;
  ModalHost host_;
  Gtk::Widget* page_ = nullptr;  // not owned
};

TEST_F(CsvImportFromFileTest, PickedFileIsReadWithoutWritingAnything) {
  const auto result = importFile(fixture("it_conto.csv"));
  ASSERT_TRUE(result);
  EXPECT_EQ(3, result->importedCount);
  EXPECT_EQ(1, result->accountsCreated);
  // The parse counts one account to create, yet none is stored: this flow reports and does not
  // write.
  EXPECT_EQ(0u, storedAccounts());
}

TEST_F(CsvImportFromFileTest, CancelOrAFileOfWhiteSpaceGivesNothing) {
  portal_->answerWithCancel();
  EXPECT_FALSE(pumpWait(CsvImportService::importFromFile(PageContext(host_, *page_))));
  const fs::path blank = home_.path() / "blank.csv";
  // Only spaces, a CRLF, a tab and a newline, which the flow must treat like a cancel.
  std::ofstream(blank) << " \r\n\t\n";
  EXPECT_FALSE(importFile(blank));
}

struct RefusedFile {
  const char* fixture;
  const char* reason;
};

// Each refused fixture is paired with a substring its error message must contain; both UTF-16
// fixtures must give the same reason.
constexpr RefusedFile kRefusedFiles[] = {
    {"utf16_tab.csv", "it is UTF-16 (little-endian) text"},
    {"utf16_no_mark.csv", "it is UTF-16 (little-endian) text"},
    {"windows1252.csv", "it is not UTF-8 text (byte 0xE8 at offset 41)"},
};

TEST_F(CsvImportFromFileTest, FileThatIsNotUtf8FailsSayingWhyAndWritesNothing) {
  for (const auto& refused : kRefusedFiles) {
    SCOPED_TRACE(refused.fixture);
    try {
      importFile(fixture(refused.fixture));
      // ADD_FAILURE rather than FAIL, so a fixture that imports still lets the loop check the
      // store and go on to the next fixture.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(refused.reason)) << error.what();
    }
    EXPECT_EQ(0u, storedAccounts());
  }
}

TEST_F(CsvImportFromFileTest, PickedHoldingsFileIsImportedIntoTheStore) {
  // Nothing here should ask for a price; should it, it stays on this machine.
  testkit::ScopedEnvironmentVariable yahoo("VANDRELLE_YAHOO_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable stooq("VANDRELLE_STOOQ_HOST", "http://127.0.0.1:9");
  portal_->answerWithFile(fixture("holdings_mixed.csv"));

  const auto result = pumpWait(CsvImportService::importHoldingsFromFile(PageContext(host_, *page_)));

  ASSERT_TRUE(result);
  // Comparing the whole struct means any count that changes fails the test, not only the ones a
  // reader might look at.
  EXPECT_EQ((CsvHoldingImportResult{.holdingsCreated = 1, .holdingsUpdated = 1, .snapshotsCreated = 1,
                                    .snapshotsUpdated = 1, .skippedRows = 2, .duplicateCount = 1,
                                    .accountsCreated = 1}),
            *result);
  // Unlike the transactions flow, the holdings flow leaves the account it created in the store.
  EXPECT_EQ(1u, storedAccounts());
}

TEST_F(CsvImportFromFileTest, CancelOrAHoldingsFileOfWhiteSpaceImportsNothing) {
  portal_->answerWithCancel();
  EXPECT_FALSE(pumpWait(CsvImportService::importHoldingsFromFile(PageContext(host_, *page_))));
  const fs::path blank = home_.path() / "blank.csv";
  std::ofstream(blank) << " \r\n\t\n";
  portal_->answerWithFile(blank);
  // The holdings flow must also give nothing both for a cancel and for a blank file, and must
  // store nothing either way.
  EXPECT_FALSE(pumpWait(CsvImportService::importHoldingsFromFile(PageContext(host_, *page_))));
  EXPECT_EQ(0u, storedAccounts());
}

}  // namespace
}  // namespace vandrelle
