/*
 * Saves screenshots of FallbackFilePicker in six situations, each in the light and the dark theme,
 * and checks only that every PNG was written with some bytes. HOME points at a temporary
 * directory, so the picker opens there, and fillHome fills it with files and folders. For each
 * theme, shoot shows the picker over a ModalHost and waits until the listing is done and a frame
 * is drawn. It then saves the shot, dismisses the picker, and waits for it to be gone before
 * moving to the next theme.
 */
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/widgets/fallback_file_picker.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;
using testkit::pumpUntil;

// Screenshots of the file browser in each state and both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class FallbackFilePickerScreenshotTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The host needs content of its own beneath the modal picker, and a plain label is enough.
    host_.setContent(*Gtk::manage(new Gtk::Label("More")));
  }

  void fillHome(int extraFiles = 0) {
    // A mixed-case extension, a doubled extension, no extension, a hidden file and one very long
    // name give the list something to show in each case.
    for (const char* file : {"Data.CSV", "report.csv.bak", "README", ".h.json", "vandrelle_backup_2025-03-07_09-05.json",
                             "a very long file name of a bank statement export for the whole of last year.csv"})
      std::ofstream(home_.path() / file) << "x";
    for (const char* folder : {"Documents", "Downloads", "statements"}) fs::create_directory(home_.path() / folder);
    // Numbering from 1000 keeps every number four digits long, for example statement_1000.csv up
    // to statement_1399.csv for 400 files, so text order matches numeric order.
    for (int i = 0; i < extraFiles; ++i) std::ofstream(home_.path() / ("statement_" + std::to_string(1000 + i) + ".csv")) << "x";
  }

  // Shows the browser in each theme and saves `name`_<theme>.png.
  void shoot(const std::string& name, FallbackFilePickerOptions options, int width = 1024, int height = 860,
             const std::function<void()>& before = nullptr) {
    for (const auto& [theme, themeName] :
         {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
      ThemeHost::instance().apply(*theme);
      // The window is shown on the first pass only; the second theme reuses it with the host
      // already inside.
      if (!window_->get_child()) showInWindow(host_, width, height);
      testkit::giveKeyboardFocus(*window_);  // as the user sees it: the focused field marked
      auto answer = FallbackFilePicker::show(host_, options);
      auto& picker = dynamic_cast<FallbackFilePicker&>(WidgetFinder::requireByName(host_, "file_picker"));
      // The shot waits for the listing to finish, so it shows rows rather than a folder still
      // being read.
      ASSERT_TRUE(pumpUntil([&] { return picker.isListed(); }));
      if (before) before();
      ASSERT_TRUE(testkit::waitUntilOnScreen(picker));
      ASSERT_TRUE(testkit::waitForNextFrame(*window_));
      const auto path = testkit::saveScreenshot(*window_, "file_picker_" + name + "_" + themeName + ".png");
      EXPECT_GT(fs::file_size(path), 0u) << path;
      // Dismissing must answer nullopt. Waiting until the widget is removed keeps the next pass's
      // requireByName from finding this old picker.
      host_.dismissTop();
      EXPECT_EQ(std::nullopt, testkit::pumpWait(answer));
      ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "file_picker") == nullptr; }));
    }
  }

  testkit::TempDirectory home_;
  // Declared after home_, so home_ is built first; members are initialized in declaration order
  // and this one reads home_.path().
  testkit::ScopedEnvironmentVariable homeVariable_{"HOME", home_.path().string()};
  ModalHost host_;
};

FallbackFilePickerOptions saveCsv() {
  return {.allowedExtensions = {"csv"}, .isSaveMode = true,
          .suggestedFileName = "vandrelle_transactions_2025-03-07_09-05.csv"};
}

TEST_F(FallbackFilePickerScreenshotTest, SaveMode) {
  fillHome();
  shoot("save", saveCsv());
}

TEST_F(FallbackFilePickerScreenshotTest, OpenMode) {
  fillHome();
  shoot("open", {.allowedExtensions = {"json"}});
}

TEST_F(FallbackFilePickerScreenshotTest, NarrowWindow) {
  fillHome();
  shoot("save_narrow", saveCsv(), 360, 640);
}

TEST_F(FallbackFilePickerScreenshotTest, LongList) {
  fillHome(400);
  shoot("long_list", {.allowedExtensions = {"csv"}});
}

// Without fillHome, the temporary home exists but holds nothing.
TEST_F(FallbackFilePickerScreenshotTest, EmptyFolder) { shoot("empty", saveCsv()); }

TEST_F(FallbackFilePickerScreenshotTest, UnreadableFolder) {
  // HOME is pointed, for this test only, at a path that was never created, so the start folder
  // cannot be listed.
  testkit::ScopedEnvironmentVariable gone("HOME", (home_.path() / "removed").string());
  shoot("unreadable", {.allowedExtensions = {"csv"}});
}

}  // namespace
}  // namespace vandrelle
