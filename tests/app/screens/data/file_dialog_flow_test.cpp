/*
 * Tests the file dialog layer under DataManagementSection and CsvImportService. Saves and opens go
 * to a desktop portal when one answers, and fall back to the in-app FallbackFilePicker on the
 * modal host when no portal is on the bus or the one there has no file chooser. Tests check what
 * the portal was asked (method, title, suggested name, filters), what text lands in or comes out
 * of the file, and how a flow ends on a cancel, on text that is not UTF-8 and when the page is
 * replaced.
 */
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/screens/data/csv_import_service.h"
#include "app/screens/data/data_management_section.h"
#include "app/widgets/fallback_file_picker.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/desktop_file_chooser.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/stub_file_chooser_portal.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::StubFileChooserPortal;

// The text holds bytes above 0x7F, so the save and open round trips are checked byte for byte.
constexpr const char* kCsv = "Date,Description,Amount\n2025-03-07T09:05:00.000,Caff\xC3\xA8,3.5";
// Here the suggested name is passed to the flow directly, not built from a clock.
constexpr const char* kSuggestedName = "vandrelle_transactions_2025-03-07_09-05.csv";

// A More page on a modal host in a shown window, GTK set to use the portal,
// and a session bus of the test's own on which a test may put a stub portal.
class FileDialogFlowTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    page_ = Gtk::manage(new Gtk::Label("More"));
    host_.setContent(*page_);
    showInWindow(host_);
  }

  PageContext context() { return PageContext(host_, *page_); }
  // HOME points at this folder, and a browser save of only the suggested name lands here, as the
  // fallback test checks.
  const fs::path& folder() const { return home_.path(); }

  // The picker has to have listed its folder and its cancel button has to be on screen before
  // clicks and key presses can reach it.
  bool waitForBrowser() {
    return pumpUntil([&] {
      auto* picker = dynamic_cast<FallbackFilePicker*>(WidgetFinder::findByName(host_, "file_picker"));
      return picker && picker->isListed();
    }) && testkit::waitUntilOnScreen(WidgetFinder::requireByName(host_, "file_picker_cancel"));
  }

  // No portal is set up here: each test makes its own stub or none, and with none the flows fall
  // back to the browser.
  testkit::ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  testkit::PrivateSessionBus bus_;
  testkit::TempDirectory home_;
  testkit::ScopedEnvironmentVariable homeVariable_{"HOME", home_.path().string()};
  ModalHost host_;
  Gtk::Widget* page_ = nullptr;  // not owned
};

TEST_F(FileDialogFlowTest, SaveAsksThePortalWithTitleAndNameAndWritesTheTextThere) {
  StubFileChooserPortal portal;
  const auto chosen = folder() / "March export.csv";
  portal.answerWithFile(chosen);
  // The save yields true once the text is written.
  EXPECT_TRUE(pumpWait(DataManagementSection::saveCsvContent(context(), kCsv, "Save CSV Export", kSuggestedName)));
  EXPECT_EQ(kCsv, readWholeFile(chosen));
  ASSERT_EQ(1u, portal.requests().size());
  EXPECT_EQ("Save CSV Export", portal.requests()[0].title);
  EXPECT_EQ(kSuggestedName, portal.requests()[0].currentName);
}

TEST_F(FileDialogFlowTest, CancelledSaveYieldsFalseAndWritesNothing) {
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  EXPECT_FALSE(pumpWait(DataManagementSection::saveJsonContent(context(), "{}", "Save Backup", "b.json")));
  EXPECT_FALSE(fs::exists(folder() / "b.json"));
  // A cancel from the portal ends the flow without opening the browser.
  EXPECT_EQ(0u, host_.depth()) << "no browser for a cancel";
}

TEST_F(FileDialogFlowTest, OpenAsksWithoutFiltersAndYieldsTheFilesText) {
  StubFileChooserPortal portal;
  std::ofstream(folder() / "bank.txt") << kCsv;
  portal.answerWithFile(folder() / "bank.txt");
  // A .txt file is accepted, because the open request carries no filters.
  EXPECT_EQ(kCsv, pumpWait(CsvImportService::pickCsvContent(context())));
  ASSERT_EQ(1u, portal.requests().size());
  EXPECT_EQ("OpenFile", portal.requests()[0].method);
  EXPECT_FALSE(portal.requests()[0].hasFilters);
}

TEST_F(FileDialogFlowTest, PickedFileThatIsNotUtf8FailsTheFlowSayingWhy) {
  StubFileChooserPortal portal;
  std::ofstream(folder() / "bank.csv") << "Caff\xE8";
  portal.answerWithFile(folder() / "bank.csv");
  try {
    pumpWait(CsvImportService::pickCsvContent(context()));
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The offset counts from zero, so the byte after the four leading characters is at offset 4.
    EXPECT_NE(std::string::npos, std::string(error.what()).find("not UTF-8 text (byte 0xE8 at offset 4)")) << error.what();
  }
}

TEST_F(FileDialogFlowTest, UnreachableChooserOpensTheBrowserWithTheSuggestedName) {
  // The first round has no portal on the bus; the second has a portal without a file chooser. Both
  // must fall back to the browser.
  for (const bool portalWithoutFileChooser : {false, true}) {
    std::optional<StubFileChooserPortal> portal;
    if (portalWithoutFileChooser) portal.emplace(StubFileChooserPortal::Shape::withoutFileChooser);
    // The save is started without being awaited, so the test can drive the browser while the flow
    // waits on it.
    auto saved = DataManagementSection::saveCsvContent(context(), kCsv, "Save CSV Export", kSuggestedName);
    ASSERT_TRUE(waitForBrowser()) << (portalWithoutFileChooser ? "portal without chooser" : "no portal");
    EXPECT_EQ("Save File", WidgetFinder::labelText(host_, "file_picker_title"));
    EXPECT_EQ(kSuggestedName,
              dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(host_, "file_picker_name")).get_text());
    WidgetFinder::click(WidgetFinder::requireByName(host_, "file_picker_save"));
    EXPECT_TRUE(pumpWait(saved));
    EXPECT_EQ(kCsv, readWholeFile(folder() / kSuggestedName));
    // The file is removed so that the second round's save does not find it already there.
    fs::remove(folder() / kSuggestedName);
    // The test waits for the picker to close, so the next round starts with an empty modal host.
    ASSERT_TRUE(pumpUntil([&] { return host_.depth() == 0; }));
  }
}

TEST_F(FileDialogFlowTest, UnreachableChooserOpensTheJsonBrowserForARestore) {
  // Only the .json file may be listed for a restore; the .csv beside it is left out.
  std::ofstream(folder() / "vandrelle_backup_2025-03-07_09-05.json") << "{\"version\":3}";
  std::ofstream(folder() / "export.csv") << "x";
  auto picked = DataManagementSection::pickJsonContent(context());
  ASSERT_TRUE(waitForBrowser());
  EXPECT_EQ("Select File", WidgetFinder::labelText(host_, "file_picker_title"));
  auto& picker = dynamic_cast<FallbackFilePicker&>(WidgetFinder::requireByName(host_, "file_picker"));
  ASSERT_EQ(1u, picker.entries().size()) << "only the backup is listed";
  // The list has the keyboard: down to the first row, Enter opens it.
  testkit::giveKeyboardFocus(*window_);
  WidgetFinder::pressKey(*window_, GDK_KEY_Down);
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  EXPECT_EQ("{\"version\":3}", pumpWait(picked));
}

TEST_F(FileDialogFlowTest, UnreachableChooserWithThePageGoneGivesTheFlowTheError) {
  auto saved = DataManagementSection::saveCsvContent(context(), kCsv, "Save CSV Export", kSuggestedName);
  // Replacing the content removes the page the flow was given. The flow then fails with
  // FileChooserUnavailable, leaves no browser open and writes nothing.
  host_.setContent(*Gtk::manage(new Gtk::Label("Home")));  // the More page goes
  EXPECT_THROW(pumpWait(saved), FileChooserUnavailable);
  EXPECT_EQ(0u, host_.depth());
  EXPECT_FALSE(fs::exists(folder() / kSuggestedName));
}

}  // namespace
}  // namespace vandrelle
