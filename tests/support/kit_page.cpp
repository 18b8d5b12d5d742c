/*
 * Builds one scrolling column of the shared kit's widgets and wraps it in a ResponsiveScaffold
 * with four navigation entries, returned as a plain widget reference. Every widget is created with
 * Gtk::manage, so each belongs to the container it is packed into, and the scaffold belongs to
 * whatever the caller adds it to.
 */
#include "tests/support/kit_page.h"

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>

#include "app/widgets/theme_host.h"
#include "app/widgets/menu_tile.h"
#include "app/widgets/primary_button.h"
#include "app/widgets/responsive_scaffold.h"
#include "app/widgets/section_header.h"
#include "app/widgets/settings_section_title.h"
#include "app/widgets/settings_tile.h"

namespace vandrelle::testkit {

Gtk::Widget& buildKitPage() {
  // Rows are spaced 12 pixels apart, and the margins inset the whole column from the scroller's
  // edges.
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  column->set_margin_start(20);
  column->set_margin_end(20);
  column->set_margin_top(24);
  column->set_margin_bottom(24);

  column->pack_start(*Gtk::manage(new SettingsSectionTitle("General")), Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::manage(new SettingsTile(TileContent{0xE263, "Base currency", std::string("EUR"), [] {}})),
                     Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::manage(new SettingsTile(TileContent{0xE40A, "Theme", std::string("System"), [] {}})),
                     Gtk::PACK_SHRINK);
  // The switch is made and turned on here so that the App lock tile shows a trailing control in
  // its on state; the tile gets an empty value and an empty action.
  auto* lockSwitch = Gtk::manage(new Gtk::Switch());
  lockSwitch->set_active(true);
  column->pack_start(*Gtk::manage(new SettingsTile(TileContent{0xE897, "App lock", {}, {}, lockSwitch})),
                     Gtk::PACK_SHRINK);
  // The trailing widget is null here, and the colour comes from the theme's danger entry, which
  // gives the danger-coloured row.
  column->pack_start(*Gtk::manage(new SettingsTile(TileContent{0xE872, "Delete all data",
                                                               std::string("Removes every account"), [] {},
                                                               nullptr, ThemeHost::instance().colors().danger})),
                     Gtk::PACK_SHRINK);

  column->pack_start(*Gtk::manage(new SectionHeader("Planning")), Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::manage(new MenuTile(0xE8F8, "Budgets", "Monthly limits by category", [] {})),
                     Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::manage(new MenuTile(0xE8E5, "Savings goals", "Track what you put aside", [] {})),
                     Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::manage(new PrimaryButton([] {}, "Save")), Gtk::PACK_SHRINK);
  // A null action gives a button with nothing to call, shown next to the one with an action.
  column->pack_start(*Gtk::manage(new PrimaryButton(nullptr, "Nothing to save")), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::manage(new Gtk::ScrolledWindow());
  // Horizontal scrolling is off, so the column takes the scroller's width and only grows downward.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  // The scroller is the scaffold's body, and each braced pair is one navigation entry: a number
  // and a label.
  return *Gtk::manage(new ResponsiveScaffold(*scroller, 3, nullptr,
                                             {{0xE88A, "Home"}, {0xE6E1, "Net Worth"}, {0xE850, "Budget"},
                                              {0xE5D3, "More"}}));
}

}  // namespace vandrelle::testkit
