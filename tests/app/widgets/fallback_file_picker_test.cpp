/*
 * Drives FallbackFilePicker through a ModalHost over a fixture home that HOME points at, and
 * checks the Task it returns: a path once a file is chosen, or nullopt on Cancel, Escape or
 * dismissal. Helpers find the picker's parts by widget name. They read the shown rows from the
 * list model and pair them with picker().entries() by index, and they click rows with the pointer
 * at computed cell coordinates. Each check waits for isListed() and a drawn frame first. Most
 * tests end by dismissing the picker and pumping the answer, so no task is left waiting.
 */
#include "app/widgets/fallback_file_picker.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/treeview.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::ScopedEnvironmentVariable;

using Answer = Task<std::optional<std::string>>;

// The browser over a fixture home: Data.CSV, report.csv.bak, README, a
// folder, a link to that folder and a hidden .h.json.
class FallbackFilePickerTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    for (const char* file : {"Data.CSV", "report.csv.bak", "README", ".h.json"}) std::ofstream(home() / file) << "x";
    fs::create_directory(home() / "statements");
    // A link to a folder, which the listings expect to see as a folder named linked.
    fs::create_directory_symlink(home() / "statements", home() / "linked");
    host_.setContent(*Gtk::manage(new Gtk::Label("More")));
  }

  const fs::path& home() const { return home_.path(); }

  Answer showPicker(FallbackFilePickerOptions options, int width = 1024, int height = 860) {
    // The window is shown once; later calls in the same test, such as the loops below, reuse it.
    if (!window_->get_child()) showInWindow(host_, width, height);
    Answer answer = FallbackFilePicker::show(host_, std::move(options));
    EXPECT_TRUE(testkit::waitUntilOnScreen(WidgetFinder::requireByName(host_, "file_picker_cancel")));
    EXPECT_TRUE(waitUntilListed());
    return answer;
  }

  FallbackFilePicker& picker() { return dynamic_cast<FallbackFilePicker&>(WidgetFinder::requireByName(host_, "file_picker")); }
  Gtk::TreeView& list() { return dynamic_cast<Gtk::TreeView&>(WidgetFinder::requireByName(host_, "file_picker_list")); }
  Gtk::Entry& nameField() { return dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(host_, "file_picker_name")); }

  bool waitUntilListed() {
    // A drawn frame after the listing gives the rows cell areas, which rowPoint needs.
    return pumpUntil([&] { return picker().isListed(); }) && testkit::waitForNextFrame(list());
  }

  // The names the list shows, in order, with "/" after a folder's.
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    std::size_t index = 0;
    for (const auto& row : list().get_model()->children()) {
      Glib::ustring name;
      // Column 1 holds the shown name. Row order is assumed to match entries(), so the running
      // index pairs each row with its entry's isFolder flag.
      row.get_value(1, name);
      names.push_back(name + (picker().entries()[index++].isFolder ? "/" : ""));
    }
    return names;
  }

  // A point inside the row that shows `name`, in the list's own area.
  Gdk::Point rowPoint(const std::string& name) {
    const auto& entries = picker().entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name != name) continue;
      Gdk::Rectangle cell;
      // A path string of "i" names top-level row i; the cell area is taken in column 0.
      list().get_cell_area(Gtk::TreeModel::Path(std::to_string(i)), *list().get_column(0), cell);
      int x = 0, y = 0;
      // The point is 40 units into the row, at half its height. It is converted from the list's
      // bin window, which starts below any header, to the widget's own coordinates; for example, a
      // cell at y 28 that is 32 high gives bin y 44.
      list().convert_bin_window_to_widget_coords(cell.get_x() + 40, cell.get_y() + cell.get_height() / 2, x, y);
      return {x, y};
    }
    // A missing row records a failure but returns a point, so the caller still runs to its end.
    ADD_FAILURE() << "no row " << name;
    return {0, 0};
  }

  // A click of the X pointer on the row that shows `name` (the caller waits
  // for its effect).
  void clickRow(const std::string& name) {
    const auto point = rowPoint(name);
    testkit::clickWithPointer(list(), point.get_x(), point.get_y());
  }

  // Clicks a folder's row and waits until its listing is shown.
  bool openFolder(const std::string& name) {
    clickRow(name);
    // The check compares strings for home joined with the clicked name; for a link, this is the
    // link's own path, not its target.
    return pumpUntil([&] { return picker().currentFolder() == (home() / name).string(); }) && waitUntilListed();
  }

  void clickByName(const std::string& name) { WidgetFinder::click(WidgetFinder::requireByName(host_, name)); }

  testkit::TempDirectory home_;
  ScopedEnvironmentVariable homeVariable_{"HOME", home_.path().string()};
  ModalHost host_;
};

// Passing nullopt gives a save picker with an empty name field.
FallbackFilePickerOptions csvSave(std::optional<std::string> name = "vandrelle_transactions_2025-03-07_09-05.csv") {
  return {.allowedExtensions = {"csv"}, .isSaveMode = true, .suggestedFileName = std::move(name)};
}
FallbackFilePickerOptions openOf(const char* extension) { return {.allowedExtensions = {extension}}; }

TEST_F(FallbackFilePickerTest, CsvListsTheFoldersThenDataCsv) {
  auto answer = showPicker(openOf("csv"));
  EXPECT_EQ("Select File", WidgetFinder::labelText(host_, "file_picker_title"));
  EXPECT_EQ(home().string(), WidgetFinder::labelText(host_, "file_picker_path"));
  // Folders come first, then files; Data.CSV matches csv despite its case, while report.csv.bak
  // and README are left out.
  EXPECT_EQ((std::vector<std::string>{"linked/", "statements/", "Data.CSV"}), shownNames());
  EXPECT_EQ(nullptr, WidgetFinder::findByName(host_, "file_picker_save")) << "no Save in open mode";
  EXPECT_EQ(nullptr, WidgetFinder::findByName(host_, "file_picker_name"));
  host_.dismissTop();
  EXPECT_EQ(std::nullopt, pumpWait(answer));
}

TEST_F(FallbackFilePickerTest, JsonListsTheFoldersAndTheHiddenJson) {
  auto answer = showPicker(openOf("json"));
  // A hidden file is listed when its extension matches.
  EXPECT_EQ((std::vector<std::string>{"linked/", "statements/", ".h.json"}), shownNames());
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, SaveModeIsTitledSaveFileWithTheSuggestedName) {
  auto answer = showPicker(csvSave());
  EXPECT_EQ("Save File", WidgetFinder::labelText(host_, "file_picker_title"));
  EXPECT_EQ("vandrelle_transactions_2025-03-07_09-05.csv", nameField().get_text());
  EXPECT_EQ("File Name", nameField().get_accessible()->get_name());
  EXPECT_EQ("Save", WidgetFinder::labelText(host_, "file_picker_save"));
  EXPECT_EQ("Cancel", WidgetFinder::labelText(host_, "file_picker_cancel"));
  EXPECT_EQ("Go up one folder", WidgetFinder::requireByName(host_, "file_picker_up").get_accessible()->get_name());
  clickByName("file_picker_save");
  // Save answers the current folder joined with the field's text.
  EXPECT_EQ((home() / "vandrelle_transactions_2025-03-07_09-05.csv").string(), pumpWait(answer));
}

TEST_F(FallbackFilePickerTest, FolderTapOpensItAndUpGoesBack) {
  auto answer = showPicker(openOf("csv"));
  // Written after the home listing is shown, so it can only appear once the folder is listed on
  // opening.
  std::ofstream(home() / "statements" / "march.csv") << "x";
  ASSERT_TRUE(openFolder("linked"));
  EXPECT_EQ((home() / "linked").string(), picker().currentFolder());
  // Browsing through the link keeps the link's path as the current folder, yet lists the target's
  // file.
  EXPECT_EQ((std::vector<std::string>{"march.csv"}), shownNames());
  clickByName("file_picker_up");
  ASSERT_TRUE(waitUntilListed());
  EXPECT_EQ(home().string(), picker().currentFolder());
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, FolderThatCannotBeListedShowsNothingAndUpStillWorks) {
  auto answer = showPicker(openOf("csv"));
  // The rows are already shown, so statements can still be clicked after both it and the link are
  // gone from disk.
  fs::remove(home() / "linked");
  fs::remove(home() / "statements");
  ASSERT_TRUE(openFolder("statements"));
  EXPECT_TRUE(shownNames().empty());
  EXPECT_EQ("This folder cannot be read. Go up to choose another one.", WidgetFinder::labelText(host_, "file_picker_message"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(host_, "file_picker_message")));
  clickByName("file_picker_up");
  ASSERT_TRUE(waitUntilListed());
  EXPECT_EQ(home().string(), picker().currentFolder());
  // Going up lists home afresh, so the removed folders no longer show.
  EXPECT_EQ((std::vector<std::string>{"Data.CSV"}), shownNames());
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(host_, "file_picker_message")));
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, UpAtTheRootDoesNothing) {
  ScopedEnvironmentVariable root("HOME", "/");
  auto answer = showPicker(openOf("csv"));
  EXPECT_EQ("/", picker().currentFolder());
  clickByName("file_picker_up");
  // Running the pending events gives the click its effect; isListed staying true shows no new
  // listing was begun.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_EQ("/", picker().currentFolder());
  EXPECT_TRUE(picker().isListed()) << "no new listing started";
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, StartsAtHomeElseUserProfileElseTheRoot) {
  testkit::TempDirectory profile;
  struct StartCase {
    std::optional<std::string> home;
    std::optional<std::string> userProfile;
    std::string expected;
  };
  // Each row gives HOME, USERPROFILE and the folder the picker must start in. For example, the
  // second row has a trailing "/" on HOME and expects the same folder without it.
  const StartCase cases[] = {
      {home().string(), profile.path().string(), home().string()},
      {home().string() + "/", std::nullopt, home().string()},
      {std::nullopt, profile.path().string(), profile.path().string()},
      {std::nullopt, std::nullopt, "/"},
  };
  for (const auto& c : cases) {
    ScopedEnvironmentVariable homeVariable("HOME", c.home);
    ScopedEnvironmentVariable profileVariable("USERPROFILE", c.userProfile);
    auto answer = showPicker(openOf("csv"));
    EXPECT_EQ(c.expected, picker().currentFolder()) << c.home.value_or("(no HOME)");
    clickByName("file_picker_cancel");
    EXPECT_EQ(std::nullopt, pumpWait(answer));
    // The old picker must be gone before the next case, so that picker() finds the new one.
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "file_picker") == nullptr; }));
  }
}

TEST_F(FallbackFilePickerTest, SaveWithAnEmptyFieldDoesNothing) {
  auto answer = showPicker(csvSave(std::nullopt));
  EXPECT_EQ("", nameField().get_text());
  clickByName("file_picker_save");
  // After the click is handled, an empty name gives no answer, and the picker stays as the single
  // layer on the host.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(1u, host_.depth());
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, TypedNameKeepsItsTrailingSpaceAndEnterSaves) {
  auto answer = showPicker(csvSave(std::nullopt));
  ASSERT_TRUE(nameField().is_focus()) << "typing goes to the name";
  for (guint key : {GDK_KEY_n, GDK_KEY_a, GDK_KEY_m, GDK_KEY_e, GDK_KEY_space}) WidgetFinder::pressKey(*window_, key);
  EXPECT_EQ("name ", nameField().get_text());
  WidgetFinder::pressKey(*window_, GDK_KEY_Return);
  // The trailing space is kept, so the answer is home joined with "name ".
  EXPECT_EQ((home() / "name ").string(), pumpWait(answer));
}

TEST_F(FallbackFilePickerTest, FileTapFillsTheFieldInSaveMode) {
  auto answer = showPicker(csvSave());
  clickRow("Data.CSV");
  // Clicking a file in save mode only copies its name into the field.
  ASSERT_TRUE(pumpUntil([&] { return nameField().get_text() == "Data.CSV"; }));
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_FALSE(answer.isReady()) << "the user still confirms with Save";
  clickByName("file_picker_save");
  EXPECT_EQ((home() / "Data.CSV").string(), pumpWait(answer));
}

TEST_F(FallbackFilePickerTest, FileTapAnswersItsPathInOpenMode) {
  auto answer = showPicker(openOf("csv"));
  clickRow("Data.CSV");
  EXPECT_EQ((home() / "Data.CSV").string(), pumpWait(answer));
  // Answering closes the picker, leaving nothing on the host.
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(FallbackFilePickerTest, CancelAndEscapeGiveNothing) {
  auto cancelled = showPicker(csvSave());
  clickByName("file_picker_cancel");
  EXPECT_EQ(std::nullopt, pumpWait(cancelled));
  // The first picker must be removed before the second is shown, or the name lookups could reach
  // the old one.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "file_picker") == nullptr; }));
  auto escaped = showPicker(openOf("csv"));
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(std::nullopt, pumpWait(escaped));
}

TEST_F(FallbackFilePickerTest, ListingOfAFolderLeftMeanwhileIsDropped) {
  // Two thousand files make the statements listing slow enough to still be running when Up is
  // clicked.
  for (int i = 0; i < 2000; ++i) std::ofstream(home() / "statements" / ("m" + std::to_string(i) + ".csv")) << "x";
  auto answer = showPicker(openOf("csv"));
  clickRow("statements");
  ASSERT_TRUE(pumpUntil([&] { return picker().currentFolder() == (home() / "statements").string(); }));
  clickByName("file_picker_up");
  ASSERT_TRUE(waitUntilListed());
  // Pumping the rest lets a late statements result arrive; it must not replace the home listing
  // checked below.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_EQ(home().string(), picker().currentFolder());
  EXPECT_EQ((std::vector<std::string>{"linked/", "statements/", "Data.CSV"}), shownNames());
  host_.dismissTop();
  pumpWait(answer);
}

TEST_F(FallbackFilePickerTest, TabReachesEveryControlInOrder) {
  auto answer = showPicker(csvSave());
  WidgetFinder::requireByName(host_, "file_picker_up").grab_focus();
  // Starting at Up, four Tab presses must visit the remaining controls in this order.
  std::vector<std::string> reached{window_->get_focus()->get_name()};
  for (int i = 0; i < 4; ++i) {
    WidgetFinder::pressKey(*window_, GDK_KEY_Tab);
    reached.push_back(window_->get_focus()->get_name());
  }
  EXPECT_EQ((std::vector<std::string>{"file_picker_up", "file_picker_list", "file_picker_name", "file_picker_cancel",
                                      "file_picker_save"}),
            reached);
  host_.dismissTop();
  pumpWait(answer);
}

// For a person to look at: the row under the pointer, in both themes.
TEST_F(FallbackFilePickerTest, RowUnderThePointerIsHighlighted) {
  // The fixture applied the light theme; each pass here shows the picker in one theme.
  for (const auto& [theme, name] : {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    auto answer = showPicker(openOf("csv"));
    const auto point = rowPoint("statements");
    testkit::movePointerTo(list(), point.get_x(), point.get_y());
    ASSERT_TRUE(pumpUntil([&] {
      int x = 0, y = 0;
      list().get_pointer(x, y);
      // Wait until the list reports the pointer within 2 units of the target, so hover is drawn
      // before the shot.
      return std::abs(x - point.get_x()) < 2 && std::abs(y - point.get_y()) < 2;
    }));
    ASSERT_TRUE(testkit::waitForNextFrame(list()));
    testkit::saveScreenshot(*window_, std::string("file_picker_hover_") + name + ".png");
    host_.dismissTop();
    pumpWait(answer);
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "file_picker") == nullptr; }));
  }
}

}  // namespace
}  // namespace vandrelle
