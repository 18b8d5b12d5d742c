/*
 * Renders each account type's home carousel card, account page card and type badge, plus its net
 * worth tile, in the light and the dark theme. It grabs their pixels from the screen and checks
 * them against WCAG contrast ratios. Lines of ink are measured against a background rebuilt from
 * the theme's account gradient. The rebuild uses the same geometry as the widget's gradient: Cairo
 * corner to corner for the carousel card and badge, and CSS "to bottom right" for the page card.
 * The tile's badge is checked against pixels of the tile just outside it.
 */
#include <gtkmm/box.h>

#include <algorithm>
#include <string>

#include "app/config/app_theme.h"
#include "app/config/contrast.h"
#include "app/screens/accounts/account_balance_card.h"
#include "app/screens/home/account_card.h"
#include "app/screens/net_worth/account_tile.h"
#include "app/widgets/theme_host.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// WCAG 2.1 AA: text 4.5:1 against what lies under it; large text (the
// balances) and icons 3:1.
constexpr double kTextContrast = 4.5;
constexpr double kLargeContrast = 3.0;

// Every type is drawn, because each type has its own gradient in each theme.
const char* const kAccountTypes[] = {"checking", "savings", "broker", "equity", "line_of_credit"};

// The colour of a gradient at `t` along it (0 its first colour, 1 its last).
Color gradientAt(const LinearGradient& gradient, double t) {
  // The clamp makes a point past either end of the gradient take that end's colour.
  return Color::lerp(gradient.from, gradient.to, std::clamp(t, 0.0, 1.0));
}

// Cairo's gradient from the top-left corner to the bottom-right one.
std::function<Color(int, int)> cornerToCorner(const LinearGradient& gradient, double width, double height) {
  return [=](int x, int y) {
    // t is the pixel centre projected onto the diagonal from (0, 0) to (width, height), divided by
    // the diagonal's squared length. For example, with width 100 and height 50, pixel (49, 24)
    // gives (49.5·100 + 24.5·50) / 12500 = 0.494.
    return gradientAt(gradient, ((x + 0.5) * width + (y + 0.5) * height) / (width * width + height * height));
  };
}

// CSS's "to bottom right": the other two corners lie halfway.
std::function<Color(int, int)> towardsBottomRight(const LinearGradient& gradient, double width, double height) {
  // Here the top-right corner (width, 0) gives width·height / (2·width·height) = 0.5, and the
  // bottom-right corner gives 1. The lines of equal colour run between the other two corners.
  return [=](int x, int y) { return gradientAt(gradient, ((x + 0.5) * height + (y + 0.5) * width) / (2 * width * height)); };
}

// The account id and its type are both the type string, so a failure message names the card by its
// type alone.
Account cardAccount(const std::string& type) {
  return Account({.id = type, .name = "Everyday Spending", .type = type, .balance = 1234.5, .currency = "EUR",
                  .institution = "Northwind Bank"});
}

class AccountCardContrastTest : public ScreenTest {
 protected:
  // Restores the light theme after each test. The tests switch to the dark theme, and later tests
  // would otherwise start in it.
  void TearDown() override {
    ThemeHost::instance().apply(AppTheme::lightTheme());
    ScreenTest::TearDown();
  }

  // Every line of ink readable; the tallest (the balance) and icons as large text.
  static void expectReadable(const std::vector<InkLine>& lines, std::size_t expectedLines, double textContrast,
                             const std::string& what) {
    // At least, not exactly: a card may draw more lines than the test requires, and every one is
    // still checked.
    ASSERT_GE(lines.size(), expectedLines) << what;
    // Takes the height of the tallest line, which the threshold below treats as the balance.
    const int tallest = std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) {
                          return a.height() < b.height();
                        })->height();
    for (const auto& line : lines) {
      // Every line that ties the tallest height gets the large-text ratio; all others need
      // textContrast.
      const double needed = line.height() == tallest ? kLargeContrast : textContrast;
      EXPECT_GE(line.contrast, needed) << what << ", the ink from row " << line.top << " to " << line.bottom;
    }
  }
};

TEST_F(AccountCardContrastTest, EveryAccountCardsTextsStandOutFromItsGradientInBothThemes) {
  for (const ThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    ThemeHost::instance().apply(*theme);
    const std::string themeName = theme == &AppTheme::lightTheme() ? "light" : "dark";
    for (const char* type : kAccountTypes) {
      const std::string what = std::string(type) + " card, " + themeName + " theme";
      // A fresh window for each case replaces the previous one, so widgets from earlier cases are
      // not on screen.
      window_ = std::make_unique<Gtk::Window>();
      auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
      auto* carouselCard = Gtk::manage(new AccountCard(cardAccount(type), [] {}));
      // Fixed at the card's own width and 140 high, so the gradient geometry below matches the
      // card's painted size.
      carouselCard->set_size_request(AccountCard::kWidth, 140);
      carouselCard->set_halign(Gtk::ALIGN_START);
      auto* pageCard = Gtk::manage(new AccountBalanceCard(cardAccount(type)));
      auto* badge = Gtk::manage(new AccountTypeBadge(type));
      badge->set_halign(Gtk::ALIGN_START);
      column->pack_start(*carouselCard, Gtk::PACK_SHRINK);
      column->pack_start(*pageCard, Gtk::PACK_SHRINK);
      column->pack_start(*badge, Gtk::PACK_SHRINK);
      showInWindow(*column, 420, 520);
      // Pixels are grabbed only after a frame has been drawn, or the capture could be blank or
      // stale.
      ASSERT_TRUE(waitForNextFrame(*column)) << what;
      const LinearGradient gradient = AppTheme::accountGradient(*theme, type);

      // The allocation includes room for the shadow, which the gradient does not cover, so that
      // room is taken off the painted height.
      const int cardHeight = carouselCard->get_allocated_height() - AccountCard::kShadowRoom;
      auto carousel = grabFromScreen(*carouselCard, std::string("account_card_") + type + "_" + themeName + ".png");
      // Measures ink 10 px inside each edge, away from the rounded corners. The background comes
      // from the corner-to-corner gradient over the painted card.
      expectReadable(measureInkLines(carousel, Gdk::Rectangle(10, 10, AccountCard::kWidth - 20, cardHeight - 20),
                                     cornerToCorner(gradient, carouselCard->get_allocated_width(), cardHeight)),
                     3, kTextContrast, "carousel " + what);

      const int pageWidth = pageCard->get_allocated_width(), pageHeight = pageCard->get_allocated_height();
      auto page = grabFromScreen(*pageCard, std::string("account_page_card_") + type + "_" + themeName + ".png");
      // The page card is inset by 14 px, and its background follows the CSS geometry instead.
      expectReadable(measureInkLines(page, Gdk::Rectangle(14, 14, pageWidth - 28, pageHeight - 28),
                                     towardsBottomRight(gradient, pageWidth, pageHeight)),
                     3, kTextContrast, "page " + what);

      auto icon = grabFromScreen(*badge);
      // The 36 by 36 square 6 px in from the badge's corner holds the icon. The badge paints its
      // gradient over a kSize square.
      const auto iconLines = measureInkLines(icon, Gdk::Rectangle(6, 6, 36, 36),
                                             cornerToCorner(gradient, AccountTypeBadge::kSize, AccountTypeBadge::kSize));
      // The icon must read as exactly one line of ink. As a graphic it needs 3:1, not 4.5:1.
      ASSERT_EQ(1u, iconLines.size()) << "badge " << what;
      EXPECT_GE(iconLines.front().contrast, kLargeContrast) << "badge " << what;
    }
  }
}

// The first AccountTypeBadge under `widget`.
AccountTypeBadge* badgeIn(Gtk::Widget& widget) {
  // A depth-first search that tries the widget itself first, then each child in order. It returns
  // null when no badge lies under the widget.
  if (auto* badge = dynamic_cast<AccountTypeBadge*>(&widget)) return badge;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (auto* badge = badgeIn(*child)) return badge;
  return nullptr;
}

// A tile's type badge stands out from the tile around it as a graphic must
// (3:1): its edge, read just inside it, against the tile just outside it.
TEST_F(AccountCardContrastTest, EveryTilesTypeBadgeStandsOutFromTheTileInBothThemes) {
  for (const ThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
    ThemeHost::instance().apply(*theme);
    for (const char* type : kAccountTypes) {
      const std::string what = std::string(type) + " tile, " + (theme == &AppTheme::lightTheme() ? "light" : "dark");
      window_ = std::make_unique<Gtk::Window>();
      auto* tile = Gtk::manage(new AccountTile(cardAccount(type), [] {}, [] {}));
      showInWindow(*tile, 420, 120);
      ASSERT_TRUE(waitForNextFrame(*tile)) << what;
      AccountTypeBadge* badge = badgeIn(*tile);
      ASSERT_NE(nullptr, badge) << what;
      // The badge's rectangle in the tile's coordinates, so it can index into the tile's grabbed
      // image.
      const Gdk::Rectangle place = placeWithin(*badge, *tile);
      auto image = grabFromScreen(*tile, std::string("account_tile_") + type + "_" + (theme == &AppTheme::lightTheme() ? "light" : "dark") + ".png");
      const int middle = place.get_y() + place.get_height() / 2;
      // Samples one pixel just inside the badge's left edge and one 3 px outside it, both on the
      // badge's vertical middle. Points further in could fall on the icon instead of the badge's
      // edge.
      const Color inside = pixelAt(image, place.get_x() + 1, middle);
      const Color outside = pixelAt(image, place.get_x() - 3, middle);
      EXPECT_GE(contrastRatio(inside, outside), kLargeContrast) << what << ": " << inside.css() << " on " << outside.css();
    }
  }
}

}  // namespace
}  // namespace vandrelle::testkit
