/*
 * Checks, on pixels grabbed from the screen, that a drop-down's list, a menu and a popover are
 * each drawn on the palette's raised surface in both themes, and that every line of text in them
 * has a contrast of at least 4.5. The drop-down test also checks the list's position and width and
 * the colour of the entry under the pointer. Popups are opened by real pointer clicks and are
 * closed after each theme pass and again in TearDown. TearDown then restores the light theme so
 * that no state carries over to later tests.
 */
#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/popover.h>

#include <string>
#include <vector>

#include "app/config/contrast.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/menu_popup.h"
#include "app/widgets/theme_host.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Five entries; with position 2 marked, "Shopping" is the selected one and the hovered entry below
// is a different one.
const std::vector<std::string> kEntries = {"Groceries", "Restaurants and Bars", "Shopping", "Transport", "Travel"};

// The colour most of an image shows.
Color mostCommonColour(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
  // Takes the dominant colour over the whole image.
  return testkit::mostCommonColour(image, Gdk::Rectangle(0, 0, image->get_width(), image->get_height()));
}

// Allows up to 3 per channel for rounding in blending; alpha is not compared.
bool closeTo(Color expected, Color actual) {
  return std::abs(expected.red - actual.red) <= 3 && std::abs(expected.green - actual.green) <= 3 &&
         std::abs(expected.blue - actual.blue) <= 3;
}

std::string rgb(Color c) { return c.css(); }

// The popup menu of a combo box, as its accessible names it.
Gtk::Widget& popupOf(Gtk::ComboBox& combo) {
  // GTK exposes a combo box's popup only through its accessible, so the widget is reached by way
  // of that object.
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo.gobj());
  return *Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
}

class PopupColoursTest : public ScreenTest {
 protected:
  void TearDown() override {
    // Popups are closed before the theme is reset, so none is left open over the next test's
    // window.
    closePopups();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    ScreenTest::TearDown();
  }

  void closePopups() {
    // field_ is null when no drop-down test is running, as in the menu and popover tests.
    if (field_) field_->comboBox().popdown();
    menu_.popdown();
    pumpPending();
  }

  // Opens `popup` by a click of the X pointer on the middle of `opener`.
  void openByPointer(Gtk::Widget& popup, Gtk::Widget& opener) {
    // The click is passed as the opening action, and the assertion fails if the popup does not
    // reach the screen.
    ASSERT_TRUE(openUntilOnScreen(popup, [&] {
      clickWithPointer(opener, opener.get_allocated_width() / 2, opener.get_allocated_height() / 2);
    }));
  }

  // The popup drawn on the palette's raised surface, every text on it
  // readable against what lies under it (a marked entry's own fill
  // included); saved as a screenshot.
  void expectKitLooks(Gtk::Widget& popup, const ThemeData& theme, const std::string& file) {
    auto image = grabFromScreen(popup, file);
    const Color background = mostCommonColour(image);
    // The colour covering most of the popup must be the theme's raised surface, within the
    // tolerance of closeTo.
    EXPECT_TRUE(closeTo(AppTheme::of(theme).surfaceRaised, background)) << file << ": " << rgb(background);
    auto* menu = dynamic_cast<Gtk::Menu*>(&popup);
    // A menu is checked item by item, so each item's own fill is the background its text is
    // measured against; any other popup is checked as one image.
    if (!menu) return expectReadable(image, file);
    for (auto* item : menu->get_children()) expectReadable(grabFromScreen(*item), file + ", " + item->get_name());
  }

  static void expectReadable(const Cairo::RefPtr<Cairo::ImageSurface>& image, const std::string& what) {
    const Color background = mostCommonColour(image);
    // Trims 4 px from every edge, so borders and rounded corners are not taken for text.
    const int inset = 4;
    const auto lines = measureInkLines(
        image, Gdk::Rectangle(inset, inset, image->get_width() - 2 * inset, image->get_height() - 2 * inset),
        [&](int, int) { return background; });
    ASSERT_FALSE(lines.empty()) << what;
    for (const auto& line : lines)
      EXPECT_GE(line.contrast, 4.5) << what << ", the text from row " << line.top << " to " << line.bottom;
  }

  static const char* themeName(const ThemeData& theme) {
    return theme.brightness == Brightness::dark ? "dark" : "light";
  }

  LabeledDropDown* field_ = nullptr;  // managed by the window
  Gtk::Menu menu_;
};

const ThemeData* const kThemes[] = {&AppTheme::lightTheme(), &AppTheme::darkTheme()};

TEST_F(PopupColoursTest, ADropDownListOpensBelowItsFieldOnTheRaisedSurfaceInBothThemes) {
  for (const ThemeData* theme : kThemes) {
    ThemeHost::instance().apply(*theme);
    // A new window for each theme; replacing window_ destroys the previous window along with the
    // field it held.
    window_ = std::make_unique<Gtk::Window>();
    field_ = Gtk::manage(new LabeledDropDown("category", "Category", [](std::size_t) {}));
    field_->setEntries(kEntries, 2);
    field_->set_valign(Gtk::ALIGN_START);
    field_->set_margin_top(40);
    showInWindow(*field_, 420, 600);
    auto& combo = field_->comboBox();
    auto& list = popupOf(combo);
    openByPointer(list, combo);
    const std::string file = std::string("drop_down_list_") + themeName(*theme) + ".png";
    expectKitLooks(list, *theme, file);

    // The list starts at the field's lower edge, with no empty band above
    // its first entry, and is as wide as the field.
    int fieldX = 0, fieldY = 0, listX = 0, listY = 0;
    // The combo's on-screen origin plus its offset in the toplevel gives its top edge on screen;
    // adding its height gives the lower edge the list should start from.
    combo.get_window()->get_origin(fieldX, fieldY);
    int comboX = 0, comboY = 0;
    combo.translate_coordinates(*combo.get_toplevel(), 0, 0, comboX, comboY);
    list.get_toplevel()->get_window()->get_origin(listX, listY);
    // For example, a field whose GDK window is at y=100, offset 40 and 36 px tall should have the
    // list start near y=176, within 4 px.
    EXPECT_NEAR(fieldY + comboY + combo.get_allocated_height(), listY, 4) << file;
    // A 2 px tolerance allows for borders drawn differently on the field and the list.
    EXPECT_GE(list.get_allocated_width(), combo.get_allocated_width() - 2) << file;
    auto items = static_cast<Gtk::Container&>(list).get_children();
    ASSERT_FALSE(items.empty());
    int itemX = 0, itemY = 0;
    items.front()->translate_coordinates(list, 0, 0, itemX, itemY);
    // More than 8 px above the first entry counts as an empty band at the top of the list.
    EXPECT_LE(itemY, 8) << file << ": the first entry starts " << itemY << " px down";

    // The entry under the pointer is marked on the palette's colours, and stays readable.
    auto& hovered = *items[1];
    movePointerTo(hovered, hovered.get_allocated_width() / 2, hovered.get_allocated_height() / 2);
    ASSERT_TRUE(pumpUntil([&] { return (hovered.get_state_flags() & Gtk::STATE_FLAG_PRELIGHT) != 0; })) << file;
    ASSERT_TRUE(waitForNextFrame(list));
    auto marked = grabFromScreen(hovered, std::string("drop_down_hovered_") + themeName(*theme) + ".png");
    const Color markedBackground = mostCommonColour(marked);
    const auto& colours = AppTheme::of(*theme);
    // The expected colour is the primary colour at 14% opacity laid over the raised surface.
    EXPECT_TRUE(closeTo(composite(colours.primary.withOpacity(0.14), colours.surfaceRaised), markedBackground))
        << file << ": the hovered entry is " << rgb(markedBackground);
    expectReadable(marked, file + ", the hovered entry");
    closePopups();
    // Cleared so that the next closePopups() or TearDown does not call popdown() on a field
    // destroyed with its window.
    field_ = nullptr;
  }
}

TEST_F(PopupColoursTest, AMenuIsOnTheRaisedSurfaceInBothThemes) {
  // The menu is a fixture member, built once and reused in both themes; only the window and opener
  // are rebuilt.
  for (const auto& entry : kEntries) menu_.append(*Gtk::manage(new Gtk::MenuItem(entry)));
  menu_.show_all();
  for (const ThemeData* theme : kThemes) {
    ThemeHost::instance().apply(*theme);
    window_ = std::make_unique<Gtk::Window>();
    auto* opener = Gtk::manage(new Gtk::Button("Actions"));
    // The opener is captured by value because the pointer variable goes out of scope when the loop
    // pass ends.
    opener->signal_clicked().connect([&, opener] { popUpMenuBelow(menu_, *opener); });
    opener->set_halign(Gtk::ALIGN_END);
    opener->set_valign(Gtk::ALIGN_START);
    showInWindow(*opener, 420, 600);
    openByPointer(menu_, *opener);
    expectKitLooks(menu_, *theme, std::string("menu_") + themeName(*theme) + ".png");
    closePopups();
  }
}

TEST_F(PopupColoursTest, APopoverIsOnTheRaisedSurfaceInBothThemes) {
  for (const ThemeData* theme : kThemes) {
    ThemeHost::instance().apply(*theme);
    window_ = std::make_unique<Gtk::Window>();
    auto* opener = Gtk::manage(new Gtk::MenuButton());
    opener->set_label("Filter");
    auto* popover = Gtk::manage(new Gtk::Popover(*opener));
    auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
    column->set_border_width(16);
    for (const auto& entry : kEntries) column->pack_start(*Gtk::manage(new Gtk::Label(entry)), Gtk::PACK_SHRINK);
    column->show_all();
    popover->add(*column);
    popover->set_modal(false);
    popover->set_transitions_enabled(false);  // measured as it stands, not halfway through fading in
    opener->set_popover(*popover);
    opener->set_halign(Gtk::ALIGN_CENTER);
    opener->set_valign(Gtk::ALIGN_START);
    showInWindow(*opener, 420, 600);
    // The popover's content column is grabbed rather than the popover, so the image holds its
    // entries on the popover's surface.
    openByPointer(*column, *opener);
    expectKitLooks(*column, *theme, std::string("popover_") + themeName(*theme) + ".png");
    // The popover is not reached by closePopups(), so it is closed here before the next pass
    // replaces the window.
    popover->popdown();
    pumpPending();
  }
}

}  // namespace
}  // namespace vandrelle::testkit
