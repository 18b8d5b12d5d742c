#include <gtkmm/bin.h>

#include "app/config/contrast.h"
#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/accounts/account_page_fixture.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The back arrow stands out from its box as an icon must (3:1), in both
// themes.
TEST_F(AccountPageTest, TheBackArrowStandsOutInBothThemes) {
  world_.seedAccount(account("cash", "checking", 120));
  for (const auto& [theme, name] : kThemes) {
    SCOPED_TRACE(name);
    ThemeHost::instance().apply(*theme());
    showPage(std::string("cash"));
    ASSERT_TRUE(waitForAccount("cash"));
    auto& back = WidgetFinder::requireByName(*page_, "back_button");
    ASSERT_TRUE(waitForNextFrame(back));
    // The arrow's own colour against the box's fill: a thin glyph's
    // smoothed pixels lie between the two, so the drawn core would flatter it.
    auto& arrow = *dynamic_cast<Gtk::Bin&>(back).get_child();
    const Gdk::RGBA ink = arrow.get_style_context()->get_color(arrow.get_state_flags());
    const auto image = grabFromScreen(back, std::string("account_back_arrow_") + name + ".png");
    const Gdk::Rectangle area(0, 0, back.get_allocated_width(), back.get_allocated_height());
    const Color fill = mostCommonColour(image, area);
    const Color drawn = Color::lerp(fill, Color{static_cast<std::uint8_t>(ink.get_red_u() >> 8),
                                                static_cast<std::uint8_t>(ink.get_green_u() >> 8),
                                                static_cast<std::uint8_t>(ink.get_blue_u() >> 8)},
                                    ink.get_alpha());
    EXPECT_GE(contrastRatio(drawn, fill), 3.0);
  }
}

}  // namespace
}  // namespace vandrelle::testkit
