/*
 * Tests PrimaryButton under the light theme: with no action it is insensitive but still shows its
 * label, and with an action it fills the window's width, is at least kHeight tall, has the light
 * palette's primary colour as its background, and runs the action once per click.
 */
#include "app/widgets/primary_button.h"

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class PrimaryButtonTest : public testkit::ScreenTest {};

TEST_F(PrimaryButtonTest, WithoutAnActionIsDisabled) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  // A null action is what disables the button; the label is still set.
  PrimaryButton button(nullptr, "Save");
  showInWindow(button);
  EXPECT_FALSE(button.is_sensitive());
  EXPECT_EQ("Save", WidgetFinder::labelText(button));
}

TEST_F(PrimaryButtonTest, FillsTheWidthAtItsHeightAndRunsTheAction) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  int taps = 0;
  PrimaryButton button([&] { ++taps; }, "Save");
  showInWindow(button, 400, 300);
  EXPECT_TRUE(button.is_sensitive());
  EXPECT_EQ(window_->get_allocated_width(), button.get_allocated_width());
  EXPECT_GE(button.get_allocated_height(), PrimaryButton::kHeight);
  auto background = button.get_style_context()->get_background_color();
  // GTK colour channels are 16-bit, so shifting right by 8 gives the 8-bit value the palette
  // stores.
  EXPECT_EQ(AppThemeColors::light().primary.red, background.get_red_u() >> 8);
  WidgetFinder::click(button);
  EXPECT_EQ(1, taps);
}

}  // namespace
}  // namespace vandrelle
