/*
 * Runs a table of More page controls, each reached and pressed once with the pointer and once with
 * Return, and checks what the press did: switched the page, opened a sheet with a given title,
 * showed a snack bar notice, asked the portal for a file, or acted in the in-app file browser.
 * Each Row holds a case name, the press, a Reach that finds the widget on a set-up fixture, and a
 * check on the fixture afterwards; each row is handed to runControlRow. The portal cancels every
 * request, so only the request is checked, and the browser rows swap in a portal without a file
 * chooser to force the fallback.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/more_screen.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/page_control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/screen_world.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/stub_file_chooser_portal.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {
// Named, not anonymous: the tables of several screens share a unity batch.
namespace more_table {

// Row names MorePageControls before the class is defined, so the class is declared first.
class MorePageControls;
using Row = ControlRow<MorePageControls>;

// The More page over a store with a transaction and a holding, GTK set to
// ask a stub desktop portal for files (it answers "cancelled"), HOME in a
// folder of the test's own.
class MorePageControls : public ScreenWorldTest, public ::testing::WithParamInterface<Row> {
 protected:
  // A transaction and a holding are seeded so the export flows reach the portal instead of
  // stopping with nothing to export.
  void SetUp() override {
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedTransactions({ScreenWorld::transaction("t1", "a", 12, false)});
    world_.seedHolding(InvestmentHolding({.id = "h1", .accountId = "a", .symbol = "FLAT", .name = "Flat",
                                          .assetClass = "real_estate", .units = 1, .price = 1000,
                                          .currency = "EUR"}));
    // The answer is set before the page is built, so every request from the page gets a cancel.
    portal_->answerWithCancel();
    page_ = Gtk::manage(new MoreScreen(world_.context()));
    world_.show(*page_);
    // The container has to show the More page's index for its tiles to be on screen.
    showPageIndex(world_.container(), page_index::kMore);
  }

 public:
  Gtk::Window& window() { return world_.window(); }
  Gtk::Widget& tile(const std::string& title) {
    return WidgetFinder::requireByName(*page_, MoreScreen::tileName(title));
  }
  // The top content of the modal host, or null when nothing is open over the page.
  Gtk::Widget* route() { return world_.modalHost().topContent(); }
  bool routeTitled(const std::string& title) {
    return route() && WidgetFinder::findByName(*route(), "sheet_title") &&
           WidgetFinder::labelText(*route(), "sheet_title") == title;
  }
  bool routeHas(const std::string& name) { return route() && WidgetFinder::findByName(*route(), name); }
  Gtk::Widget& onRoute(const std::string& name) { return WidgetFinder::requireByName(*route(), name); }
  int pageIndex() { return world_.container().read(currentIndexProvider); }
  bool snackSays(const std::string& message) {
    const auto& shown = world_.snackBarHost().current();
    return shown && shown->message == message;
  }
  // The portal was asked for a file: the last request's method and title.
  bool portalAsked(const std::string& method, const std::string& title) {
    const auto& asked = portal_->requests();
    // back() is the latest request, so an earlier request cannot satisfy the check.
    return !asked.empty() && asked.back().method == method && asked.back().title == title;
  }
  bool portalAskedToOpen() {
    const auto& asked = portal_->requests();
    return !asked.empty() && asked.back().method == "OpenFile";
  }

  // A tile of the sheet a More tile opens, both by a click.
  Gtk::Widget& sheetTile(const std::string& moreTile, int position) {
    // Waits until the chosen option exists and the sheet is fully up, so the row's press lands on
    // a settled widget.
    clickCentre(tile(moreTile));
    EXPECT_TRUE(pumpUntil([&] { return routeHas("data_option_" + std::to_string(position)); }));
    EXPECT_TRUE(waitUntilSheetIsUp(*route(), world_.modalHost()));
    return onRoute("data_option_" + std::to_string(position));
  }
  // The in-app browser, opened by "Backup Data" while the portal has no
  // file chooser.
  Gtk::Widget& browserControl(const std::string& name) {
    portal_.reset();  // its name is free before the other stub takes it
    // A portal without a file chooser makes "Backup Data" open the in-app browser instead.
    portal_ = std::make_unique<StubFileChooserPortal>(StubFileChooserPortal::Shape::withoutFileChooser);
    clickCentre(tile("Backup Data"));
    EXPECT_TRUE(pumpUntil([&] { return routeHas("file_picker"); }));
    // The control has to be on screen before the row presses it.
    EXPECT_TRUE(waitUntilOnScreen(onRoute(name)));
    return onRoute(name);
  }
  // An empty string when no path label is shown.
  std::string browserPath() { return routeHas("file_picker_path") ? WidgetFinder::labelText(onRoute("file_picker_path")) : ""; }
  std::filesystem::path home() const { return files_.path(); }
  // Any .json file in the HOME folder means the browser's save wrote the backup.
  bool backupWritten() {
    for (const auto& entry : std::filesystem::directory_iterator(files_.path()))
      if (entry.path().extension() == ".json") return true;
    return false;
  }

 private:
  ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  PrivateSessionBus bus_;
  TempDirectory files_;
  ScopedEnvironmentVariable homeVariable_{"HOME", files_.path().string()};
  std::unique_ptr<StubFileChooserPortal> portal_ = std::make_unique<StubFileChooserPortal>();
  MoreScreen* page_ = nullptr;  // managed by the world's window
};

using Reach = std::function<Gtk::Widget&(MorePageControls&)>;
// A Reach puts off the lookup until a fixture exists; the captured title points at a string
// literal, so it outlives the table.
Reach tile(const char* title) {
  return [title](MorePageControls& t) -> Gtk::Widget& { return t.tile(title); };
}
Reach sheetTile(const char* moreTile, int position) {
  return [moreTile, position](MorePageControls& t) -> Gtk::Widget& { return t.sheetTile(moreTile, position); };
}
std::function<bool(MorePageControls&)> showsPage(int index) {
  return [index](MorePageControls& t) { return t.pageIndex() == index; };
}

std::vector<Row> rows() {
  std::vector<Row> table;
  // There are 16 rows for each press, so the table holds 32 cases.
  for (const Press& press : {Press::pointer(), Press::key(GDK_KEY_Return)}) {
    table.push_back({"BankLinking", press, tile("Bank Linking"),
                     [](auto& t) { return t.snackSays(MoreScreen::kBankLinkingNotice) && t.pageIndex() == page_index::kMore; }});
    table.push_back({"Recurring", press, tile("Recurring"), showsPage(page_index::kRecurring)});
    table.push_back({"Categories", press, tile("Categories"), showsPage(page_index::kCategories)});
    table.push_back({"AssetClasses", press, tile("Asset Classes"), showsPage(page_index::kAssetClasses)});
    table.push_back({"Settings", press, tile("Settings"), showsPage(page_index::kSettings)});
    table.push_back({"ImportCsv", press, tile("Import CSV"), [](auto& t) { return t.routeTitled("Import Data"); }});
    table.push_back({"ExportCsv", press, tile("Export CSV"), [](auto& t) { return t.routeTitled("Export Data"); }});
    table.push_back({"BackupData", press, tile("Backup Data"),
                     [](auto& t) { return t.portalAsked("SaveFile", "Save Backup"); }});
    table.push_back({"LoadData", press, tile("Load Data"), [](auto& t) { return t.portalAskedToOpen(); }});
    table.push_back({"ExportTransactions", press, sheetTile("Export CSV", 0),
                     [](auto& t) { return !t.route() && t.portalAsked("SaveFile", "Save CSV Export"); }});
    table.push_back({"ExportHoldings", press, sheetTile("Export CSV", 1),
                     [](auto& t) { return !t.route() && t.portalAsked("SaveFile", "Save Assets CSV"); }});
    table.push_back({"ImportTransactions", press, sheetTile("Import CSV", 0),
                     [](auto& t) { return !t.route() && t.portalAskedToOpen(); }});
    table.push_back({"ImportHoldings", press, sheetTile("Import CSV", 1),
                     [](auto& t) { return !t.route() && t.portalAskedToOpen(); }});
    table.push_back({"BrowserCancel", press,
                     [](auto& t) -> Gtk::Widget& { return t.browserControl("file_picker_cancel"); },
                     [](auto& t) { return !t.route() && !t.backupWritten(); }});
    table.push_back({"BrowserUp", press, [](auto& t) -> Gtk::Widget& { return t.browserControl("file_picker_up"); },
                     [](auto& t) { return t.browserPath() == t.home().parent_path().string(); }});
    table.push_back({"BrowserSave", press,
                     [](auto& t) -> Gtk::Widget& { return t.browserControl("file_picker_save"); },
                     [](auto& t) { return !t.route() && t.backupWritten(); }});
  }
  return table;
}

TEST_P(MorePageControls, APressDoesWhatItsRowSays) { runControlRow(*this, window(), GetParam(), "more"); }

// rows() is built once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Table, MorePageControls, ::testing::ValuesIn(rows()), controlRowName<Row>);

}  // namespace more_table
}  // namespace vandrelle::testkit
