/*
 * Tests showConfirmationDialog on a ModalHost holding a plain label. The dialog must show its
 * title, message and Cancel and Delete buttons, and its task yields true only for Delete. Cancel,
 * a scrim click, Escape and dismissTop all yield false, while a click inside the dialog keeps it
 * open. ask() waits until the delete button is mapped and laid out wider than one pixel, so clicks
 * and position checks act on a placed dialog.
 */
#include "app/utils/confirmation_dialog.h"

#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;

class ConfirmationDialogTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    host_.setContent(*Gtk::manage(new Gtk::Label("Budgets")));
    showInWindow(host_);
  }

  Task<bool> ask() {
    auto answer = showConfirmationDialog(host_, "Are you sure you want to delete this budget?", "Delete Budget");
    EXPECT_TRUE(pumpUntil([&] { 
      auto& button = WidgetFinder::requireByName(host_, "confirmation_delete");
      return button.get_mapped() && button.get_allocated_width() > 1;
    }));
    return answer;
  }

  // Several widgets may carry the scrim name, so this returns the one currently showing and throws
  // if none is.
  Gtk::Widget& scrim() {
    for (auto* widget : WidgetFinder::findAllByName(host_, "modal_scrim"))
      if (WidgetFinder::isShowing(*widget)) return *widget;
    throw std::runtime_error("no scrim showing");
  }

  ModalHost host_;
};

TEST_F(ConfirmationDialogTest, ShowsTitleMessageAndTheTwoButtonsInOrder) {
  auto answer = ask();
  EXPECT_EQ("Delete Budget", WidgetFinder::labelText(host_, "confirmation_title"));
  EXPECT_EQ("Are you sure you want to delete this budget?", WidgetFinder::labelText(host_, "confirmation_message"));
  auto& cancel = WidgetFinder::requireByName(host_, "confirmation_cancel");
  auto& remove = WidgetFinder::requireByName(host_, "confirmation_delete");
  EXPECT_EQ("Cancel", WidgetFinder::labelText(cancel));
  EXPECT_EQ("Delete", WidgetFinder::labelText(remove));
  // Compares x positions to check that Cancel is laid out before Delete.
  EXPECT_LT(cancel.get_allocation().get_x(), remove.get_allocation().get_x());
  const auto fill = remove.get_style_context()->get_background_color();
  // get_red_u is 16-bit, so shifting it right by 8 gives the 0–255 value compared with the theme
  // colour. For example, 0xE5E5 becomes 0xE5.
  EXPECT_EQ(AppThemeColors::light().danger.red, fill.get_red_u() >> 8);
  // Closing the dialog lets the pending task resolve to false instead of being left open.
  host_.dismissTop();
  EXPECT_FALSE(pumpWait(answer));
}

TEST_F(ConfirmationDialogTest, DeleteYieldsTrue) {
  auto answer = ask();
  WidgetFinder::click(WidgetFinder::requireByName(host_, "confirmation_delete"));
  EXPECT_TRUE(pumpWait(answer));
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ConfirmationDialogTest, CancelYieldsFalse) {
  auto answer = ask();
  WidgetFinder::click(WidgetFinder::requireByName(host_, "confirmation_cancel"));
  EXPECT_FALSE(pumpWait(answer));
  EXPECT_EQ(0u, host_.depth());
}

TEST_F(ConfirmationDialogTest, ClickOutsideYieldsFalse) {
  auto answer = ask();
  // Clicks a point near the scrim's corner, outside the dialog.
  WidgetFinder::clickAt(scrim(), 10, 10);
  EXPECT_FALSE(pumpWait(answer));
}

TEST_F(ConfirmationDialogTest, EscapeYieldsFalse) {
  auto answer = ask();
  WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
  EXPECT_FALSE(pumpWait(answer));
}

TEST_F(ConfirmationDialogTest, ClickOnTheDialogItselfKeepsItOpen) {
  auto answer = ask();
  WidgetFinder::click(WidgetFinder::requireByName(host_, "confirmation_message"));
  // Pending events are handled first, so a close triggered by the click would already have
  // happened.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_FALSE(answer.isReady());
  EXPECT_EQ(1u, host_.depth());
  // Dismissed so the task finishes before the fixture tears down.
  host_.dismissTop();
  pumpWait(answer);
}

}  // namespace
}  // namespace vandrelle
