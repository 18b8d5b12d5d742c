/*
 * Tests SettingsTile and MenuTile, the rows of settings and menu screens. A TileContent gives the
 * icon, the title, an optional subtitle, an optional action and an optional trailing widget. The
 * tests check which parts the tile builds, that setSubtitle edits one label in place, and that a
 * tile with no action is inert and unfocusable. They also check how the icon badge's colour is
 * chosen: the primary colour by default, a fixed colour, or a palette member looked up in the
 * current theme.
 */
#include "app/widgets/settings_tile.h"

#include <gtkmm/switch.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/menu_tile.h"

namespace vandrelle {
namespace {

class SettingsTileTest : public testkit::ScreenTest {
 protected:
  // The base SetUp runs first, then the light theme is applied so every tile starts from known
  // colours.
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
};

constexpr std::uint32_t kPaletteIcon = 0xE40A;

TEST_F(SettingsTileTest, WithoutSubtitleShowsTheTitleAloneAndAChevron) {
  SettingsTile tile(TileContent{kPaletteIcon, "Theme"});
  showInWindow(tile);
  EXPECT_EQ("Theme", WidgetFinder::labelText(tile, "tile_title"));
  // With no subtitle the label is not built at all, rather than built and hidden.
  EXPECT_EQ(nullptr, WidgetFinder::findByName(tile, "tile_subtitle"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tile, "tile_chevron")));
}

TEST_F(SettingsTileTest, TrailingSwitchReplacesTheChevron) {
  auto* toggle = Gtk::manage(new Gtk::Switch());
  toggle->set_name("lock_switch");
  // The fields in order are icon, title, subtitle, an empty action and the trailing widget.
  SettingsTile tile(TileContent{kPaletteIcon, "App lock", std::string("Ask on start"), {}, toggle});
  showInWindow(tile);
  EXPECT_EQ("Ask on start", WidgetFinder::labelText(tile, "tile_subtitle"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tile, "lock_switch")));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(tile, "tile_chevron"));
}

TEST_F(SettingsTileTest, SetSubtitleRewritesTheSubtitleAndItsDescriptionInPlace) {
  SettingsTile tile(TileContent{kPaletteIcon, "Theme"});
  showInWindow(tile);
  tile.setSubtitle("Dark");
  EXPECT_EQ("Dark", WidgetFinder::labelText(tile, "tile_subtitle"));
  EXPECT_TRUE(WidgetFinder::isShowing(WidgetFinder::requireByName(tile, "tile_subtitle")));
  tile.setSubtitle("Light");
  // The second call rewrites the same label rather than adding one, so exactly one subtitle
  // exists.
  EXPECT_EQ(1u, WidgetFinder::findAllByName(tile, "tile_subtitle").size());
  EXPECT_EQ("Light", WidgetFinder::labelText(tile, "tile_subtitle"));
  // The accessible description follows the subtitle, while the name stays the title.
  EXPECT_EQ("Light", tile.get_accessible()->get_description());
  EXPECT_EQ("Theme", tile.get_accessible()->get_name());
}

TEST_F(SettingsTileTest, TapRunsTheActionAndNoActionMeansNoReaction) {
  int taps = 0;
  SettingsTile tappable(TileContent{kPaletteIcon, "Currency", {}, [&] { ++taps; }});
  WidgetFinder::activate(tappable);
  EXPECT_EQ(1, taps);
  SettingsTile inert(TileContent{kPaletteIcon, "Version"});
  // Without an action the tile does not react and is left out of keyboard focus.
  EXPECT_FALSE(inert.reacts());
  EXPECT_FALSE(inert.get_can_focus());
}

TEST_F(SettingsTileTest, IconColourDefaultsToPrimaryAndFollowsTheTheme) {
  TileContent content{kPaletteIcon, "Delete all data"};
  SettingsTile plain(content);
  content.color = AppThemeColors::light().danger;
  SettingsTile coloured(content);
  // The search goes through every descendant and keeps the last IconBadge it meets. It
  // dereferences the result without a null check, so each tile searched must contain a badge.
  auto badgeOf = [](Gtk::Widget& tile) -> IconBadge& {
    IconBadge* badge = nullptr;
    std::function<void(Gtk::Widget&)> look = [&](Gtk::Widget& w) {
      if (auto* b = dynamic_cast<IconBadge*>(&w)) badge = b;
      if (auto* c = dynamic_cast<Gtk::Container*>(&w))
        for (auto* child : c->get_children()) look(*child);
    };
    look(tile);
    return *badge;
  };
  // The fixed colour is cleared so that only the palette member decides the colour of the third
  // tile.
  content.color.reset();
  // This is a pointer to a member of AppThemeColors, so the tile can read that member from
  // whichever palette is current.
  content.paletteColor = &AppThemeColors::danger;
  SettingsTile fromPalette(content);
  EXPECT_EQ(AppThemeColors::light().primary, badgeOf(plain).color());
  EXPECT_EQ(AppThemeColors::light().danger, badgeOf(coloured).color());
  EXPECT_EQ(AppThemeColors::light().danger, badgeOf(fromPalette).color());
  ThemeHost::instance().apply(AppTheme::darkTheme());
  // The default colour also follows the theme. The tile given a fixed colour is not checked again,
  // since its colour is not tied to the palette.
  EXPECT_EQ(AppThemeColors::dark().primary, badgeOf(plain).color());
  EXPECT_EQ(AppThemeColors::dark().danger, badgeOf(fromPalette).color()) << "a palette colour follows the theme";
}

TEST_F(SettingsTileTest, MenuTileAlwaysHasSubtitleAndChevron) {
  int taps = 0;
  // MenuTile takes an icon code, a title, a subtitle that is always present, and an action.
  MenuTile tile(0xE8B8, "Settings", "Currency, theme and data", [&] { ++taps; });
  showInWindow(tile);
  EXPECT_EQ("Currency, theme and data", WidgetFinder::labelText(tile, "tile_subtitle"));
  EXPECT_NE(nullptr, WidgetFinder::findByName(tile, "tile_chevron"));
  // A click on the tile runs its action once.
  WidgetFinder::click(tile);
  EXPECT_EQ(1, taps);
}

}  // namespace
}  // namespace vandrelle
