/*
 * Checks that GlassCard takes its fill, its border colour, a one-unit border and its corner radius
 * from AppTheme::glassCard in both the light and the dark theme, and that it places its child
 * inside the padding and border. The fixture applies the light theme before and after each test,
 * so theme changes do not leak into later tests.
 */
#include "app/widgets/glass_card.h"

#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class GlassCardTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
  void TearDown() override {
    ThemeHost::instance().apply(AppTheme::lightTheme());
    ScreenTest::TearDown();
  }
};

TEST_F(GlassCardTest, IsDrawnWithTheGlassCardDecorationOfEitherTheme) {
  GlassCard card(*Gtk::manage(new Gtk::Label("inside")), 24);
  showInWindow(card, 300, 200);
  for (const ThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    ThemeHost::instance().apply(*theme);
    const BoxDecoration expected = AppTheme::glassCard(*theme, 24);
    auto context = card.get_style_context();
    const Gdk::RGBA fill = context->get_background_color();
    // Shifting right by 8 turns a 16-bit channel into 0 to 255; for example, 0xFFFF gives 255.
    EXPECT_EQ(expected.fill.red, fill.get_red_u() >> 8);
    EXPECT_EQ(expected.fill.green, fill.get_green_u() >> 8);
    EXPECT_EQ(expected.fill.blue, fill.get_blue_u() >> 8);
    // Alpha is compared as a fraction with a 0.01 margin, not bit for bit.
    EXPECT_NEAR(expected.fill.alpha / 255.0, fill.get_alpha(), 0.01);
    const Gdk::RGBA border = context->get_border_color();
    EXPECT_EQ(expected.borderColor.red, border.get_red_u() >> 8);
    EXPECT_EQ(1, context->get_border().get_top());
  }
  EXPECT_EQ(24.0, card.cornerRadius());
}

TEST_F(GlassCardTest, KeepsItsChildrenInsideThePadding) {
  auto* child = Gtk::manage(new Gtk::Label("inside"));
  GlassCard card(*child, 20, 16);
  showInWindow(card, 300, 200);
  int x = 0, y = 0;
  child->translate_coordinates(card, 0, 0, x, y);
  EXPECT_EQ(16 + 1, x);  // the padding inside the 1-unit border
  EXPECT_EQ(16 + 1, y);
}

}  // namespace
}  // namespace vandrelle
