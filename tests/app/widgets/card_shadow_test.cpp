#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/config/app_theme.h"
#include "app/screens/accounts/account_balance_card.h"
#include "app/screens/home/account_card.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/glass_tile.h"
#include "app/widgets/theme_host.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

constexpr int kRoom = 80;  // around the card, more than any shadow reaches

struct ShadowCase {
  const char* name;
  std::function<Gtk::Widget*()> make;
  int faceBottomInset;  // rows of the card's own area below its face
};

const ShadowCase kShadowCases[] = {
    {"glass_card", [] { return new GlassCard(*Gtk::manage(new Gtk::Label("Net Worth")), 20); }, 0},
    {"glass_tile", [] { return new GlassTile(TileContent{.icon = 0xE8B8, .title = "Appearance", .subtitle = "Light"}, 16); }, 0},
    {"account_card",
     [] {
       auto* card = new AccountCard(Account({.id = "a", .name = "Everyday", .type = "checking", .currency = "EUR"}), [] {});
       card->set_size_request(AccountCard::kWidth, 140);
       return card;
     },
     AccountCard::kShadowRoom},
    {"account_page_card",
     [] { return new AccountBalanceCard(Account({.id = "b", .name = "Broker", .type = "broker", .currency = "EUR"})); },
     0},
};

// How far a pixel is from the page's background, over its three channels:
// a shadow darkens the light page and, in a card's own colour, may lighten
// the dark one.
int shade(Color background, Color pixel) {
  return std::abs(background.red - pixel.red) + std::abs(background.green - pixel.green) +
         std::abs(background.blue - pixel.blue);
}

class CardShadowTest : public ScreenTest {
 protected:
  void TearDown() override {
    ThemeHost::instance().apply(AppTheme::lightTheme());
    ScreenTest::TearDown();
  }
};

// Down the middle of the card, from its face to past its drawing area: the
// shadow starts dark, falls off smoothly (no step of a flat layer's edge)
// and is gone before the edge of the area it is drawn in.
TEST_F(CardShadowTest, EveryCardsShadowFadesOutSmoothlyInsideItsDrawingArea) {
  for (const ThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    ThemeHost::instance().apply(*theme);
    const std::string themeName = theme->brightness == Brightness::dark ? "dark" : "light";
    for (const auto& c : kShadowCases) {
      const std::string what = std::string(c.name) + ", " + themeName;
      window_ = std::make_unique<Gtk::Window>();
      auto* frame = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
      frame->get_style_context()->add_class("vd-page");
      auto* card = Gtk::manage(c.make());
      card->set_margin_start(kRoom);
      card->set_margin_end(kRoom);
      card->set_margin_top(kRoom);
      card->set_valign(Gtk::ALIGN_START);
      frame->pack_start(*card, Gtk::PACK_SHRINK);
      showInWindow(*frame, 420, 420);
      ASSERT_TRUE(waitForNextFrame(*frame)) << what;
      auto image = grabFromScreen(*frame, "card_shadow_" + std::string(c.name) + "_" + themeName + ".png");
      const Color background = pixelAt(image, 2, image->get_height() - 2);

      const Gtk::Allocation face = card->get_allocation();
      const Gtk::Allocation clip = card->get_clip();
      const int x = face.get_x() + face.get_width() / 2;
      const int faceBottom = face.get_y() + face.get_height() - c.faceBottomInset;
      EXPECT_GT(shade(background, pixelAt(image, x, faceBottom + 2)), 4) << what << ": no shadow below the card";
      int steepest = 0;
      for (int y = faceBottom + 1; y < clip.get_y() + clip.get_height() - 1; ++y)
        steepest = std::max(steepest, std::abs(shade(background, pixelAt(image, x, y)) -
                                               shade(background, pixelAt(image, x, y + 1))));
      EXPECT_LE(steepest, 9) << what << ": the shadow ends in an edge";
      const int lastRow = clip.get_y() + clip.get_height() - 1;
      EXPECT_LE(shade(background, pixelAt(image, x, lastRow)), 1)
          << what << ": the shadow is cut at the drawing area's lower edge, row " << lastRow;
      const int sideX = clip.get_x();
      EXPECT_LE(shade(background, pixelAt(image, sideX, face.get_y() + face.get_height() / 2)), 1)
          << what << ": the shadow is cut at the drawing area's side";
    }
  }
}

}  // namespace
}  // namespace vandrelle::testkit
