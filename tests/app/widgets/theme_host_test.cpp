/*
 * Tests ThemeHost, the shared instance that paints an AppTheme palette onto the screen. apply
 * switches at once. changeTo steps through interpolated palettes and emits signalChanged on each
 * step, unless a frame costs more than the frame budget. Once that happens the host falls back to
 * CSS transitions, and later changes in the process no longer animate. Because every test shares
 * the host, SetUp restores the default budget and the light theme first.
 */
#include "app/widgets/theme_host.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <pangomm/fontfamily.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/screen_css.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// Declared as a page declares its rules, before the program's first window.
const ScreenRules kThemeHostTestRules(".theme-host-test-early { padding-left: 5px; }");

class ThemeHostTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // An earlier test may have left the budget at zero or at ten seconds, which would change how
    // changeTo behaves here.
    ThemeHost::instance().setFrameBudget(ThemeHost::kDefaultFrameBudget);
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }

  Color windowBackground() {
    auto rgba = window_->get_style_context()->get_background_color();
    // The 16-bit channels are cut to 8 bits, and alpha is fixed at 255 so that only the channel
    // values decide equality with the opaque palette colours.
    return Color{static_cast<std::uint8_t>(rgba.get_red_u() >> 8), static_cast<std::uint8_t>(rgba.get_green_u() >> 8),
                 static_cast<std::uint8_t>(rgba.get_blue_u() >> 8), 255};
  }

  Gtk::Label label_{"Balance"};
};

TEST_F(ThemeHostTest, StyleSheetsParseInGtk) {
  for (const auto* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    for (bool transitions : {false, true}) {
      auto provider = Gtk::CssProvider::create();
      // All four sheets, two themes each with transitions off and on, must get through GTK's CSS
      // parser without throwing.
      EXPECT_NO_THROW(provider->load_from_data(AppTheme::styleSheet(*theme, transitions)));
    }
  }
}

// A page's first visit must not load rules on the screen: that restyles every
// widget of the window in the middle of the page fade.
TEST_F(ThemeHostTest, EveryScreenRuleSetDeclaredBeforeTheFirstWindowIsInForceWithoutBeingAsked) {
  label_.get_style_context()->add_class("theme-host-test-early");
  showInWindow(label_);
  // The 5 comes from kThemeHostTestRules, built at static initialisation; the test itself never
  // loads it onto the screen.
  EXPECT_EQ(5, label_.get_style_context()->get_padding(label_.get_state_flags()).get_left());
}

TEST_F(ThemeHostTest, InterAndTheIconFontAreInstalled) {
  std::set<std::string> families;
  for (const auto& family : label_.get_pango_context()->list_families()) families.insert(family->get_name());
  EXPECT_TRUE(families.count("Inter"));
  EXPECT_TRUE(families.count("Material Icons"));
}

TEST_F(ThemeHostTest, ApplyPaintsThePalette) {
  showInWindow(label_);
  EXPECT_EQ(AppThemeColors::light().background, windowBackground());
  ThemeHost::instance().apply(AppTheme::darkTheme());
  EXPECT_EQ(AppThemeColors::dark().background, windowBackground());
  EXPECT_EQ(AppThemeColors::dark(), ThemeHost::instance().colors());
}

TEST_F(ThemeHostTest, ChangeAnimatesThroughInterpolatedPalettes) {
  showInWindow(label_);
  std::vector<Color> seen;
  // Records the background at every change signal, so the palettes between the two ends are kept.
  sigc::connection watch = ThemeHost::instance().signalChanged().connect([&] { seen.push_back(ThemeHost::instance().colors().background); });
  ThemeHost::instance().changeTo(AppTheme::darkTheme());
  ASSERT_TRUE(pumpUntil([] { return !ThemeHost::instance().animating(); }));
  watch.disconnect();
  EXPECT_EQ(AppThemeColors::dark(), ThemeHost::instance().colors());
  // After a fallback the CSS transition may still be fading.
  EXPECT_TRUE(pumpUntil([&] { return windowBackground() == AppThemeColors::dark().background; }));
  // After a fallback the switch was instant, so seen holds no palette between the ends and the
  // count below cannot hold.
  if (ThemeHost::instance().usesColourTransitions())
    GTEST_SKIP() << "needs a display that restyles and paints this window within the frame budget of "
                 << ThemeHost::kDefaultFrameBudget.count() << " us; a frame here took "
                 << ThemeHost::instance().lastFrameCost().count() << " us, so the host fell back to CSS transitions";
  // Any colour that is neither the light nor the dark background shows that the change passed
  // through an interpolated palette.
  const auto between = std::count_if(seen.begin(), seen.end(), [](const Color& c) {
    return c != AppThemeColors::light().background && c != AppThemeColors::dark().background;
  });
  EXPECT_GE(between, 1);
}

TEST_F(ThemeHostTest, ChangeEndsWhenItsWindowGoes) {
  // Hiding keeps window_, while destroying resets it to null, which is why the loop makes a new
  // window before the next way is tried.
  const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<Gtk::Window>&)>>> ways{
      {"hidden", [](std::unique_ptr<Gtk::Window>& window) { window->hide(); }},
      {"destroyed", [](std::unique_ptr<Gtk::Window>& window) { window.reset(); }},
  };
  if (ThemeHost::instance().usesColourTransitions())
    GTEST_SKIP() << "an earlier change in this process fell back to CSS transitions, so changes no longer animate";
  for (const auto& [name, letGo] : ways) {
    ThemeHost::instance().apply(AppTheme::lightTheme());
    if (!window_) window_ = std::make_unique<Gtk::Window>();
    Gtk::Label label("Balance");
    showInWindow(label);
    // A ten-second budget keeps any frame from triggering the fallback, so the change is still
    // animating at the assertion below.
    ThemeHost::instance().setFrameBudget(std::chrono::seconds(10));
    ThemeHost::instance().changeTo(AppTheme::darkTheme());
    ASSERT_TRUE(ThemeHost::instance().animating()) << name;
    letGo(window_);
    // Losing the window must end the animation at once, on the target palette rather than partway.
    EXPECT_FALSE(ThemeHost::instance().animating()) << name;
    EXPECT_EQ(AppThemeColors::dark(), ThemeHost::instance().colors()) << name;
    // Detaches the label, which lives on this loop's stack, before it is destroyed.
    if (window_) window_->remove();
  }
}

TEST_F(ThemeHostTest, FrameOverBudgetFallsBackToAnInstantSwitch) {
  showInWindow(label_);
  // With a zero budget every measured frame is over budget, so the first frame forces the
  // fallback.
  ThemeHost::instance().setFrameBudget(std::chrono::microseconds(0));
  ThemeHost::instance().changeTo(AppTheme::darkTheme());
  ASSERT_TRUE(pumpUntil([] { return ThemeHost::instance().usesColourTransitions(); }));
  EXPECT_FALSE(ThemeHost::instance().animating());
  EXPECT_EQ(AppThemeColors::dark(), ThemeHost::instance().colors());
  // After the fallback, changeTo lands on the new palette at once, with no pumping needed.
  ThemeHost::instance().changeTo(AppTheme::lightTheme());
  EXPECT_FALSE(ThemeHost::instance().animating());
  EXPECT_EQ(AppThemeColors::light(), ThemeHost::instance().colors());
}

}  // namespace
}  // namespace vandrelle
