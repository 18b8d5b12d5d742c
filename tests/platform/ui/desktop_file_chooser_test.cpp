/*
 * Drives DesktopFileChooser::save and open against a stub portal on a private session bus, with
 * GTK_USE_PORTAL set. Each test checks what the portal was asked and what the returned task
 * yields. The fixture shows a window so that each call has a parent, and failureOf pumps a task
 * and turns FileChooserUnavailable into its message. The cases cover the path given back, the
 * request's fields, the starting folder, cancel and refusal giving nullopt, and a missing portal
 * or file chooser failing as unavailable.
 */
#include "platform/ui/desktop_file_chooser.h"

#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "tests/support/main_loop_pump.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_test.h"
#include "tests/support/stub_file_chooser_portal.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;
using testkit::StubFileChooserPortal;

// GTK hands its native chooser to the portal, on a session bus of the test's own.
class DesktopFileChooserTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A shown window lets the request carry a parent handle, which the save test expects to begin
    // with "x11:".
    showInWindow(*Gtk::manage(new Gtk::Label("Data")));
  }

  // Members are built in declaration order, so the variable is set before the bus starts. On
  // teardown the bus goes first, and the variable is then restored.
  testkit::ScopedEnvironmentVariable usePortal_{"GTK_USE_PORTAL", "1"};
  testkit::PrivateSessionBus bus_;
};

// Returns the FileChooserUnavailable message, or a fixed text when the task ends without that
// exception. Any other exception propagates to the test.
std::string failureOf(const Task<std::optional<std::string>>& chosen) {
  try {
    pumpWait(chosen);
  } catch (const FileChooserUnavailable& error) {
    return error.what();
  }
  return "no FileChooserUnavailable";
}

TEST_F(DesktopFileChooserTest, SaveAsksThePortalWithTitleAndNameNotModalAndGivesThePath) {
  StubFileChooserPortal portal;
  // The stub answers each later request with this path until it is told otherwise.
  portal.answerWithFile("/tmp/exports/vandrelle_transactions_2025-03-07_09-05.csv");
  const auto chosen = pumpWait(
      DesktopFileChooser::save(window_.get(), "Save CSV Export", "vandrelle_transactions_2025-03-07_09-05.csv"));
  EXPECT_EQ("/tmp/exports/vandrelle_transactions_2025-03-07_09-05.csv", chosen);
  ASSERT_EQ(1u, portal.requests().size());
  const auto& request = portal.requests()[0];
  EXPECT_EQ("SaveFile", request.method);
  EXPECT_EQ("Save CSV Export", request.title);
  EXPECT_EQ("vandrelle_transactions_2025-03-07_09-05.csv", request.currentName);
  // false: the chooser does not block the window it is placed over.
  EXPECT_EQ(false, request.modal);
  // A find result of 0 means the handle starts with "x11:".
  EXPECT_EQ(0u, request.parentWindow.find("x11:")) << "placed over the app's window: " << request.parentWindow;
}

TEST_F(DesktopFileChooserTest, OpenAsksForAnyFileWithoutFilters) {
  StubFileChooserPortal portal;
  portal.answerWithFile("/tmp/imports/bank.csv");
  EXPECT_EQ("/tmp/imports/bank.csv", pumpWait(DesktopFileChooser::open(window_.get(), "Select File")));
  ASSERT_EQ(1u, portal.requests().size());
  EXPECT_EQ("OpenFile", portal.requests()[0].method);
  EXPECT_FALSE(portal.requests()[0].hasFilters);
  EXPECT_EQ(false, portal.requests()[0].modal);
}

TEST_F(DesktopFileChooserTest, DialogsOpenInTheHomeFolderThenWhereTheLastFileWasChosen) {
  testkit::TempDirectory home;
  testkit::ScopedEnvironmentVariable homeVariable{"HOME", home.path().string()};
  const auto exports = home.path() / "exports";
  // Clears the folder remembered from earlier tests, so the first request starts in the temporary
  // HOME.
  DesktopFileChooser::forgetLastFolderForTesting();
  StubFileChooserPortal portal;
  // The cancelled save leaves no folder to remember, so request 0 starts in HOME. The open then
  // picks exports/bank.csv, and both the later save and the later open start in exports. So the
  // folder is remembered across kinds.
  portal.answerWithCancel();
  pumpWait(DesktopFileChooser::save(window_.get(), "Save Backup", "b.json"));
  portal.answerWithFile(exports / "bank.csv");
  pumpWait(DesktopFileChooser::open(window_.get(), "Select File"));
  pumpWait(DesktopFileChooser::save(window_.get(), "Save Backup", "b.json"));
  pumpWait(DesktopFileChooser::open(window_.get(), "Select File"));
  ASSERT_EQ(4u, portal.requests().size());
  EXPECT_EQ(home.path().string(), portal.requests()[0].currentFolder);
  EXPECT_EQ(exports.string(), portal.requests()[2].currentFolder);
  EXPECT_EQ(exports.string(), portal.requests()[3].currentFolder);
}

TEST_F(DesktopFileChooserTest, CancelAndRefusalOfAnAnsweringPortalGiveNothing) {
  StubFileChooserPortal portal;
  portal.answerWithCancel();
  EXPECT_EQ(std::nullopt, pumpWait(DesktopFileChooser::save(window_.get(), "Save Backup", "b.json")));
  // A refusal from an answering portal also yields nullopt rather than an exception.
  portal.answerWithRefusal();
  EXPECT_EQ(std::nullopt, pumpWait(DesktopFileChooser::open(window_.get(), "Select File")));
  EXPECT_EQ(2u, portal.requests().size());
}

TEST_F(DesktopFileChooserTest, NoPortalOnTheBusFailsAsUnavailableWithoutADialog) {
  // No stub is started, so nothing on the bus answers. The message begins with a fixed text and
  // names the portal service.
  const std::string failure = failureOf(DesktopFileChooser::save(window_.get(), "Save CSV Export", "a.csv"));
  EXPECT_EQ(0u, failure.find("The desktop's file chooser does not answer: ")) << failure;
  EXPECT_NE(std::string::npos, failure.find("org.freedesktop.portal.Desktop")) << failure;
}

TEST_F(DesktopFileChooserTest, PortalWithoutTheFileChooserFailsAsUnavailable) {
  // The stub is on the bus but offers no file chooser. The call fails before any request is
  // recorded.
  StubFileChooserPortal portal(StubFileChooserPortal::Shape::withoutFileChooser);
  const std::string failure = failureOf(DesktopFileChooser::open(window_.get(), "Select File"));
  EXPECT_EQ(0u, failure.find("The desktop's file chooser does not answer: ")) << failure;
  EXPECT_TRUE(portal.requests().empty());
}

}  // namespace
}  // namespace vandrelle
