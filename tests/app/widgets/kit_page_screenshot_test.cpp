/*
 * Shows the test kit page inside a modal host with a snack-bar layer on top and saves screenshots
 * of it, first in the light theme and then in the dark. One test captures the page with a floating
 * snack bar, one captures a confirmation dialog and a bottom sheet, and one measures the contrast
 * of every text and icon on screen. Each test builds the page only once: on the second pass the
 * window already has a child, so only the theme is applied again. Each pass dismisses what it
 * opened and waits until it is gone, so the next theme starts from the bare page.
 */
#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "tests/support/kit_page.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/base_bottom_sheet.h"
#include "app/widgets/responsive_scaffold.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// Screenshots of the kit in both themes, kept in test-artifacts/ for a person
// to look at; nothing is compared pixel by pixel.
class KitPageScreenshotTest : public testkit::ScreenTest {
 protected:
  void showKitPage(const ThemeData& theme) {
    // The theme is applied before the page is built, so its widgets pick up that theme's styles as
    // they are created.
    ThemeHost::instance().apply(theme);
    host_.setContent(testkit::buildKitPage());
    host_.setTopmost(snackBars_);
    // Lifts snack bars by the scaffold's bar height, as they would sit on a page inside the
    // scaffold.
    snackBars_.setBottomInset(ResponsiveScaffold::kBarHeight);
    showInWindow(host_);
  }

  ModalHost host_;
  SnackBarHost snackBars_;
};

TEST_F(KitPageScreenshotTest, Page) {
  for (const auto& [theme, name] : {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    if (!window_->get_child()) {
      showKitPage(*theme);
    }
    // The 30-second duration keeps the bar from timing out before the screenshot is taken.
    snackBars_.show({"Rates refreshed", SnackBarStyle::floating, SnackBarTone::done, std::chrono::seconds(30)});
    ASSERT_TRUE(pumpUntil([&] { return snackBars_.get_child_revealed(); }));
    ASSERT_TRUE(testkit::waitForNextFrame(*window_));
    const auto path = testkit::saveScreenshot(*window_, std::string("kit_page_") + name + ".png");
    EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    snackBars_.dismissCurrent();
    // Waits until the queue is empty and the bar is hidden, so the next theme's bar is revealed
    // afresh instead of being found already up.
    ASSERT_TRUE(pumpUntil([&] { return !snackBars_.current() && !snackBars_.get_child_revealed(); }));
  }
}

TEST_F(KitPageScreenshotTest, DialogAndSheet) {
  for (const auto& [theme, name] : {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
    ThemeHost::instance().apply(*theme);
    if (!window_->get_child()) showKitPage(*theme);
    auto confirmed = showConfirmationDialog(host_, "Are you sure you want to delete this budget?", "Delete Budget");
    ASSERT_TRUE(testkit::waitUntilOnScreen(*host_.topContent()));
    testkit::saveScreenshot(*window_, std::string("confirmation_dialog_") + name + ".png");
    host_.dismissTop();
    // Dismissing the dialog from the host counts as declining, so the awaited result is false.
    EXPECT_FALSE(testkit::pumpWait(confirmed));

    auto* body = Gtk::manage(new Gtk::Label("Balance field goes here"));
    auto* sheet = Gtk::manage(new BaseBottomSheet(0, *body, "Update Balance",
                                                  "Enter the current total outstanding balance."));
    host_.push(ModalKind::sheet, *sheet, nullptr);
    ASSERT_TRUE(testkit::waitUntilSheetIsUp(*sheet, host_));
    testkit::saveScreenshot(*window_, std::string("bottom_sheet_") + name + ".png");
    host_.dismissTop();
    // The sheet counts as gone only once no widget named "bottom_sheet" remains under the host.
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(host_, "bottom_sheet") == nullptr; }));
  }
}

// Every text and icon of the kit stands out from what lies under it, in
// both themes, as measured on the screen.
TEST_F(KitPageScreenshotTest, EveryTextAndIconIsReadableInBothThemes) {
  for (const ThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    // Unlike the tests above, this one builds the page before applying the theme, then waits for
    // the theme to settle before measuring.
    if (!window_->get_child()) showKitPage(*theme);
    ThemeHost::instance().apply(*theme);
    ASSERT_TRUE(testkit::waitUntilThemeSettled(host_));
    testkit::expectReadable(host_, theme->brightness == Brightness::dark ? "kit, dark" : "kit, light");
  }
}

}  // namespace
}  // namespace vandrelle
