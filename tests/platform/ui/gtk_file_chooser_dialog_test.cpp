#include <gtkmm/button.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "platform/ui/desktop_file_chooser.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

// Where GTK does not use the portal, its own chooser dialog opens at once,
// without asking the portal. (Its own program: GTK reads GTK_USE_PORTAL once
// per process.)
class GtkFileChooserDialogTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    showInWindow(*Gtk::manage(new Gtk::Label("Data")));
  }

  Gtk::FileChooserDialog* openDialog() {
    Gtk::FileChooserDialog* found = nullptr;
    pumpUntil([&] {
      for (auto* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::FileChooserDialog*>(window); dialog && dialog->get_mapped()) found = dialog;
      return found != nullptr;
    });
    return found;
  }

  testkit::ScopedEnvironmentVariable noPortal_{"GTK_USE_PORTAL", std::nullopt};
  // The dialog keeps its own settings and recent files: here, not in the user's.
  testkit::ScopedEnvironmentVariable settingsInMemory_{"GSETTINGS_BACKEND", "memory"};
  testkit::TempDataHome dataHome_;
};

TEST_F(GtkFileChooserDialogTest, SaveOpensGtksDialogWithTitleAndNameAndGivesTheChosenPath) {
  testkit::TempDirectory folder;
  auto chosen = DesktopFileChooser::save(window_.get(), "Save CSV Export", "vandrelle_transactions.csv");
  auto* dialog = openDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("Save CSV Export", dialog->get_title());
  EXPECT_EQ("vandrelle_transactions.csv", dialog->get_current_name());
  EXPECT_FALSE(dialog->get_modal());
  dialog->set_current_folder(folder.path().string());
  ASSERT_TRUE(pumpUntil([&] { return dialog->get_current_folder() == folder.path().string(); }));
  dialog->set_current_name("March.csv");
  // The dialog's own Save button, as the user presses it.
  auto* save = dialog->get_widget_for_response(Gtk::RESPONSE_ACCEPT);
  ASSERT_NE(nullptr, save);
  dynamic_cast<Gtk::Button&>(*save).clicked();
  EXPECT_EQ((folder.path() / "March.csv").string(), pumpWait(chosen));
}

TEST_F(GtkFileChooserDialogTest, CancelGivesNothing) {
  auto chosen = DesktopFileChooser::open(window_.get(), "Select File");
  auto* dialog = openDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Gtk::FILE_CHOOSER_ACTION_OPEN, dialog->get_action());
  EXPECT_TRUE(dialog->list_filters().empty()) << "any type of file";
  dialog->response(Gtk::RESPONSE_CANCEL);
  EXPECT_EQ(std::nullopt, pumpWait(chosen));
}

}  // namespace
}  // namespace vandrelle
