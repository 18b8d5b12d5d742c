/*
 * Checks that each account tile on the net-worth page has a border contrasting at least 3:1 with
 * the page behind it. It covers six account types in every theme of kThemes. One account is seeded
 * per type, the page is shown once per theme, and screen pixels are sampled at each tile's left
 * edge.
 */
#include <string>

#include "app/config/contrast.h"
#include "app/widgets/theme_host.h"
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class AccountTileEdgeTest : public NetWorthPageTest {};

// A tile's border tells it from the page as a non-text edge must (3:1), for
// every account type's colours in both themes.
TEST_F(AccountTileEdgeTest, EveryTilesBorderStandsOutFromThePage) {
  const char* types[] = {"checking", "savings", "broker", "equity", "line_of_credit", "pension"};
  for (const char* type : types)
    world_.seedAccount(Account({.id = type, .name = std::string("Visa ") + type, .type = type, .currency = "EUR"}));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage();
    // All six tiles must exist before any is measured, or tileOf would miss one.
    ASSERT_TRUE(waitForTiles(std::size(types)));
    for (const char* type : types) {
      SCOPED_TRACE(std::string(name) + " " + type);
      auto& tile = tileOf(type);
      ASSERT_TRUE(waitForNextFrame(tile));
      const auto place = placeWithin(tile, page);
      // The screen is grabbed again for each tile, after its frame, so the pixels reflect the
      // theme just applied.
      const auto image = grabFromScreen(page);
      const int middle = place.get_y() + place.get_height() / 2;
      // The sample at the tile's left edge, halfway down, falls on its border. Two pixels further
      // left is the page colour.
      const Color edge = pixelAt(image, place.get_x(), middle);
      const Color pageColour = pixelAt(image, place.get_x() - 2, middle);
      EXPECT_GE(contrastRatio(edge, pageColour), 3.0);
    }
  }
}

}  // namespace
}  // namespace vandrelle::testkit
