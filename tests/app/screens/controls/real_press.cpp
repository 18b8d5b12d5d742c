/*
 * Turns a press described by Press into real X input on a widget: either it scrolls the widget
 * into view and clicks its centre, or it walks the focus there with Tab and sends a key. Further
 * helpers pick menu and popover entries, read a drop-down's choice as a screen reader hears it,
 * and photograph pop-ups in the light and dark themes. Before sending input, the steps wait on the
 * main loop through pumpUntil and waitForNextFrame until the widgets are mapped, laid out and
 * drawn. Checks on accessible names, Tab order and on-screen reading order report gtest assertion
 * results naming the nearest named widget.
 */
#include "tests/app/screens/controls/real_press.h"

#include <gtk/gtk.h>
#include <gtkmm/bin.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menushell.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "app/config/app_theme.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/labeled_drop_down.h"
#include "platform/ui/widget_finder.h"
#include "app/widgets/theme_host.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Moves `adjustment` by the least that brings the span [start, start +
// length), `start` measured from the view's top, within the page, centred
// when it fits.
void bringSpanIntoPage(const Glib::RefPtr<Gtk::Adjustment>& adjustment, int start, int length) {
  const double page = adjustment->get_page_size();
  // A span already wholly inside [0, page) leaves the adjustment where it is.
  if (start >= 0 && start + length <= page) return;
  // Example: page 400, start -50, length 100 gives value - 50 - 150, which puts the span at
  // 150..250, centred; a span longer than the page gets a margin of 0, so its top meets the page's
  // top.
  const double wanted = adjustment->get_value() + start - std::max(0.0, (page - length) / 2);
  // The clamp keeps the value within [lower, upper - page], so near either end the span can lie
  // off centre.
  adjustment->set_value(std::clamp(wanted, adjustment->get_lower(), adjustment->get_upper() - page));
}

// Whether the keys typed now go to `control` or inside it: the focus is
// there and the window holds the keyboard.
bool keysGoWithin(Gtk::Window& window, Gtk::Widget& control) {
  Gtk::Widget* focus = window.get_focus();
  // Unlike focusIsWithin, this also requires has_focus, so it is false while the window itself is
  // not the one receiving keys.
  return focus && focus->has_focus() && (focus == &control || focus->is_ancestor(control));
}

// Waits until `control` is mapped and laid out, then for a frame of its
// window: a control outside its page's view draws no frame of its own.
bool waitUntilPlaced(Gtk::Widget& control) {
  // A width above 1 means GTK has allocated the widget, since an unallocated widget reports 1.
  return pumpUntil([&] { return control.get_mapped() && control.get_allocated_width() > 1; }) &&
         waitForNextFrame(*control.get_toplevel());
}

std::string describe(Gtk::Widget* widget) { return widget ? std::string(widget->get_name()) : std::string("nothing"); }

}  // namespace

const char* pressByName(PressBy by) {
  switch (by) {
    case PressBy::pointer: return "pointer";
    case PressBy::keyboard: return "keyboard";
    case PressBy::focused: return "key on the focus";
  }
  // Only reached for a value outside the three enumerators.
  return "";
}

std::string Press::name() const {
  if (way == PressBy::pointer) return "Pointer";
  // Shift is named as a prefix and the rest comes from a copy without modifiers, e.g. a keyboard
  // Tab with Shift gives "ShiftTab"; modifiers other than Shift do not appear in the name.
  if (modifiers & GDK_SHIFT_MASK) return "Shift" + Press{.way = way, .keyval = keyval}.name();
  switch (keyval) {
    case GDK_KEY_Return: return "Enter";
    case GDK_KEY_space: return "Space";
    case GDK_KEY_Down: return "Down";
    case GDK_KEY_Up: return "Up";
    case GDK_KEY_Right: return "Right";
    case GDK_KEY_Left: return "Left";
    case GDK_KEY_Escape: return "Escape";
    case GDK_KEY_Tab: return "Tab";
    // Any other key is named "Key" followed by its keyval in decimal.
    default: return "Key" + std::to_string(keyval);
  }
}

void scrollIntoView(Gtk::Widget& widget) {
  // Coordinates and allocations are only meaningful once the widget is mapped and allocated; the
  // result is ignored, and the scrolling is attempted anyway.
  pumpUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; });
  // Inner scrolled windows first: each place is read from the view itself,
  // whatever kind of content (viewport, layout) moves inside it.
  for (Gtk::Widget* parent = widget.get_parent(); parent; parent = parent->get_parent()) {
    // The walk goes outward, so each enclosing scrolled window is handled after the ones inside it
    // have moved.
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(parent);
    if (!scrolled || !scrolled->get_child()) continue;
    int x = 0, y = 0;
    // A scrolled window the widget cannot translate its coordinates into is skipped.
    if (!widget.translate_coordinates(*scrolled, 0, 0, x, y)) continue;
    bringSpanIntoPage(scrolled->get_vadjustment(), y, widget.get_allocated_height());
    bringSpanIntoPage(scrolled->get_hadjustment(), x, widget.get_allocated_width());
  }
  // The whole window's frames: a widget scrolled out of view draws none.
  waitForNextFrame(*widget.get_toplevel());
  waitForNextFrame(*widget.get_toplevel());
}

bool focusIsWithin(Gtk::Window& window, Gtk::Widget& control) {
  Gtk::Widget* focus = window.get_focus();
  // Holds even when the window does not have the keyboard, unlike keysGoWithin.
  return focus && (focus == &control || focus->is_ancestor(control));
}

bool tabInto(Gtk::Window& window, Gtk::Widget& control, int maxPresses) {
  // Stops after maxPresses Tabs or as soon as keys reach the control.
  for (int press = 0; press < maxPresses && !keysGoWithin(window, control); ++press) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    // A Tab that leaves the focus where it was fails at once instead of using up the remaining
    // presses.
    if (!pumpUntil([&] { return window.get_focus() != was; })) return false;
  }
  // Checked again because the loop may also end by running out of presses.
  return keysGoWithin(window, control);
}

::testing::AssertionResult pressThroughX(Gtk::Window& window, Gtk::Widget& control, const Press& press) {
  if (press.way == PressBy::focused) {
    // The control is not consulted: the key goes wherever the focus already is.
    pressKeyThroughX(window, press.keyval, press.modifiers);
    return ::testing::AssertionSuccess();
  }
  // Only pointer presses scroll here; for keyboard presses, whether the focused control ends up
  // inside the window is checked after Tab.
  if (press.way == PressBy::pointer) scrollIntoView(control);
  if (!waitUntilPlaced(control))
    return ::testing::AssertionFailure() << "\"" << control.get_name() << "\" is not on screen";
  if (press.way == PressBy::pointer) {
    clickCentre(control);
    return ::testing::AssertionSuccess();
  }
  // Tab is only sent once the window accepts keyboard focus.
  if (!focusForKeys(window)) return ::testing::AssertionFailure() << "the window takes no keyboard focus";
  if (!tabInto(window, control))
    return ::testing::AssertionFailure() << "Tab never reaches \"" << control.get_name() << "\" (it stops on \""
                                         << describe(window.get_focus()) << "\")";
  // What has the focus is scrolled to, so the person sees where the keys go.
  if (!liesWithinWindow(control))
    return ::testing::AssertionFailure() << "Tab reaches \"" << control.get_name()
                                         << "\" but leaves it outside the window";
  pressKeyThroughX(window, press.keyval, press.modifiers);
  return ::testing::AssertionSuccess();
}

bool selectWithArrows(Gtk::Window& window, Gtk::Menu& menu, Gtk::Widget& item, int maxPresses) {
  const auto selected = [&] { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.gobj())); };
  // The selection is compared as a GtkWidget pointer with the item's own gobj.
  for (int press = 0; press < maxPresses && selected() != item.gobj(); ++press) {
    GtkWidget* was = selected();
    pressKeyThroughX(window, GDK_KEY_Down);
    // Down that leaves the selection unchanged fails at once.
    if (!pumpUntil([&] { return selected() != was; })) return false;
  }
  return selected() == item.gobj();
}

bool isNamedForScreenReaders(Gtk::Widget& control) {
  // An entry of a pop-up menu counts only when a screen reader reaches it
  // from the application, where it starts.
  auto* window = dynamic_cast<Gtk::Window*>(control.get_toplevel());
  // Only pop-up-type toplevels count as pop-ups; the check then starts from the application rather
  // than the window.
  const bool inPopup = window && window->get_window_type() == Gtk::WINDOW_POPUP;
  const bool reached = inPopup ? isUnderApplicationAccessible(control) : isInAccessibleTree(control);
  // Being reachable is not enough: the accessible name must also be non-empty.
  return reached && !control.get_accessible()->get_name().empty();
}

namespace {

bool showsWords(Gtk::Widget& widget) {
  // A MaterialIcon is a label, but its text is not counted as words.
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
    return !dynamic_cast<MaterialIcon*>(label) && !label->get_text().empty();
  if (dynamic_cast<Gtk::Entry*>(&widget)) return true;
  // A container shows words when any of its visible children does, searched depth first.
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (child->get_visible() && showsWords(*child)) return true;
  return false;
}

}  // namespace

bool iconNamesItsTooltip(Gtk::Widget& control) {
  // Switches, drop-downs and menu entries have their own words or roles.
  if (!dynamic_cast<Gtk::Button*>(&control) || showsWords(control)) return true;
  const std::string tooltip = control.get_tooltip_text();
  // Example: tooltip "Add account" passes with the accessible name "Add account, opens a sheet";
  // an empty tooltip always fails.
  return !tooltip.empty() && control.get_accessible()->get_name().raw().starts_with(tooltip);
}

Gtk::Menu& popupMenuOf(Gtk::ComboBox& comboBox) {
  // The menu is reached through the combo box's pop-up accessible object and the widget that
  // object stands for.
  AtkObject* popup = gtk_combo_box_get_popup_accessible(comboBox.gobj());
  GtkWidget* widget = popup ? gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)) : nullptr;
  // Throws when there is no such widget or it is not a GtkMenu.
  if (!widget || !GTK_IS_MENU(widget))
    throw std::runtime_error("\"" + comboBox.get_name() + "\" has no pop-up menu");
  return *Glib::wrap(GTK_MENU(widget));
}

std::filesystem::path grabPopupShot(Gtk::Window& window, Gtk::Widget& popup, const std::string& fileName) {
  // Each place is the toplevel's origin in root coordinates with its allocated size.
  auto place = [](Gtk::Widget& widget) {
    auto* toplevel = widget.get_toplevel();
    int x = 0, y = 0;
    toplevel->get_window()->get_origin(x, y);
    return Gdk::Rectangle(x, y, toplevel->get_allocated_width(), toplevel->get_allocated_height());
  };
  Gdk::Rectangle area = place(window);
  // The joined rectangle is the smallest one covering both the window and the pop-up's toplevel,
  // so a pop-up hanging past the window's edge is kept whole.
  area.join(place(popup));
  // Pixels are read from the root window, so the picture holds what the X server shows there.
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.get_x(), area.get_y(),
                                                 area.get_width(), area.get_height());
  if (!pixels) throw std::runtime_error("cannot read the screen under \"" + popup.get_name() + "\"");
  const auto folder = artifactsDirectory() / "menus";
  std::filesystem::create_directories(folder);
  const auto path = folder / fileName;
  GError* error = nullptr;
  gdk_pixbuf_save(pixels, path.c_str(), "png", &error, nullptr);
  // The pixbuf is released before the error check, so it is freed whether or not saving succeeded.
  g_object_unref(pixels);
  if (error) {
    // The message is copied before the GError is freed.
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot keep " + path.string() + ": " + message);
  }
  return path;
}

void shootPopupInBothThemes(Gtk::Window& window, Gtk::Widget& popup, const std::function<void()>& open,
                            const std::string& stem) {
  const std::pair<const ThemeData*, const char*> themes[] = {{&AppTheme::lightTheme(), "light"},
                                                             {&AppTheme::darkTheme(), "dark"}};
  for (const auto& [theme, name] : themes) {
    ThemeHost::instance().apply(*theme);
    // Waits for a frame so that the newly applied theme has been drawn before the pop-up is opened
    // or shot.
    ASSERT_TRUE(waitForNextFrame(window)) << name;
    // On the first theme the pop-up may still be open from the caller's pick; after Escape it must
    // be reopened.
    if (!popup.get_mapped()) ASSERT_TRUE(openUntilOnScreen(popup, open)) << stem << " opens in the " << name << " theme";
    ASSERT_TRUE(waitForNextFrame(popup));
    // The pointer and keyboard are settled so that no hover or pending input changes the picture.
    settleInput(popup);
    const auto path = grabPopupShot(window, popup, stem + "_" + name + ".png");
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    // Escape closes the pop-up so that the next theme starts from a closed pop-up.
    pressKeyThroughX(window, GDK_KEY_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !popup.get_mapped(); })) << "Escape closes " << stem;
  }
  // The loop ends on the dark theme, so the light one is applied again here.
  ThemeHost::instance().apply(AppTheme::lightTheme());
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

::testing::AssertionResult pickMenuItem(Gtk::Window& window, Gtk::Widget& item, PressBy by) {
  if (!waitUntilOnScreen(item)) return ::testing::AssertionFailure() << "\"" << item.get_name() << "\" is not shown";
  if (by == PressBy::pointer) {
    clickCentre(item);
    return ::testing::AssertionSuccess();
  }
  // The parent decides the way: a menu shell's items are walked with Down, anything else is
  // treated as a popover walked with Tab.
  auto* shell = dynamic_cast<Gtk::MenuShell*>(item.get_parent());
  if (!shell) {
    // An entry of a popover: Tab walks to it within the popover, Return presses it.
    if (!tabInto(window, item))
      return ::testing::AssertionFailure() << "Tab never reaches \"" << item.get_name() << "\"";
    pressKeyThroughX(window, GDK_KEY_Return);
    return ::testing::AssertionSuccess();
  }
  auto* menu = dynamic_cast<Gtk::Menu*>(shell);
  // A menu shell that is not a Gtk::Menu cannot be walked by selectWithArrows and fails here.
  if (!menu || !selectWithArrows(window, *menu, item))
    return ::testing::AssertionFailure() << "Down never selects \"" << item.get_name() << "\"";
  pressKeyThroughX(window, GDK_KEY_Return);
  return ::testing::AssertionSuccess();
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// What the drop-down's accessible object says is chosen: the name of its
// selected child, as a screen reader reads a combo box's value.
std::string spokenChoiceOf(Gtk::ComboBox& combo) {
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(combo.gobj()));
  // Without the ATK selection interface, a marker string comes back that no entry name is expected
  // to equal.
  if (!ATK_IS_SELECTION(accessible)) return "(no selection interface)";
  // Index 0 is the first selected child; the returned object carries a reference that must be
  // released.
  AtkObject* chosen = atk_selection_ref_selection(ATK_SELECTION(accessible), 0);
  if (!chosen) return "(nothing selected)";
  const char* name = atk_object_get_name(chosen);
  std::string spoken = name ? name : "(unnamed)";
  // The name is copied first, since it belongs to the object being released.
  g_object_unref(chosen);
  return spoken;
}

bool dropDownPicks(Gtk::Window& window, LabeledDropDown& field, const std::string& entry, PressBy by,
                   const std::string& shot) {
  Gtk::ComboBox& combo = field.comboBox();
  // Throws before any waiting when the combo box has no pop-up menu at all.
  Gtk::Menu& menu = popupMenuOf(combo);
  if (!pumpUntil([&] { return menu.get_mapped(); })) {
    ADD_FAILURE() << "the press opens no pop-up for \"" << combo.get_name() << "\"";
    return false;
  }
  const auto names = field.entries();
  const auto at = std::find(names.begin(), names.end(), entry);
  const auto items = menu.get_children();
  // The entry's position among the field's names is used as the position among the menu's
  // children, so both lists must have the same length.
  if (at == names.end() || items.size() != names.size()) {
    ADD_FAILURE() << "\"" << combo.get_name() << "\" offers no entry \"" << entry << "\"";
    return false;
  }
  // Example: names {"Monthly", "Yearly"} and entry "Yearly" select the menu's second child.
  Gtk::Widget& item = *items[at - names.begin()];
  EXPECT_TRUE(isUnderApplicationAccessible(item)) << "the entries of \"" << combo.get_name()
                                                  << "\" are in the accessibility tree";
  EXPECT_TRUE(pickMenuItem(window, item, by));
  const std::size_t wanted = at - names.begin();
  // The field must show the chosen position and the menu must be closed before the pick counts.
  if (!pumpUntil([&] { return field.shownPosition() == wanted && !menu.get_mapped(); })) {
    ADD_FAILURE() << "\"" << combo.get_name() << "\" does not show \"" << entry << "\" after the pick";
    return false;
  }
  EXPECT_EQ(entry, spokenChoiceOf(combo)) << "a screen reader reads the choice of \"" << combo.get_name() << "\"";
  // An empty shot skips the pictures.
  if (!shot.empty()) shootPopupInBothThemes(window, menu, [&] { clickCentre(combo); }, shot);
  return true;
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {
namespace {

// The nearest widget from `widget` up that carries a name of its own.
std::string namedPlaceOf(Gtk::Widget* widget) {
  // The type is taken from the starting widget before the walk, so a message shows the nearest
  // named ancestor's name with the focused widget's own GTK type.
  const std::string kind = widget ? std::string(" (") + G_OBJECT_TYPE_NAME(widget->gobj()) + ")" : "";
  for (; widget; widget = widget->get_parent()) {
    const std::string name = widget->get_name();
    // Default names that begin with "gtkmm__" or "Gtk" are skipped as carrying no name of their
    // own.
    if (!name.starts_with("gtkmm__") && !name.starts_with("Gtk")) return name + kind;
  }
  return "nothing";
}

bool focusWithin(Gtk::Window& window, Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* target = WidgetFinder::findByName(root, name);
  // False when no widget of that name is found under root.
  return target && keysGoWithin(window, *target);
}

::testing::AssertionResult stepOnto(Gtk::Window& window, Gtk::Widget* target, const std::string& name,
                                    GdkModifierType modifiers) {
  Gtk::Widget* was = window.get_focus();
  pressKeyThroughX(window, GDK_KEY_Tab, modifiers);
  // The result is ignored: a Tab that leaves the focus in place is still judged below.
  pumpUntil([&] { return window.get_focus() != was; });
  settleInput(window);
  // A null target fails.
  if (target && keysGoWithin(window, *target)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (modifiers ? "Shift+Tab" : "Tab") << " from \"" << namedPlaceOf(was)
                                       << "\" goes to \"" << namedPlaceOf(window.get_focus()) << "\", not to \""
                                       << name << "\"";
}

::testing::AssertionResult stepTo(Gtk::Window& window, Gtk::Widget& root, const std::string& name,
                                  GdkModifierType modifiers) {
  return stepOnto(window, WidgetFinder::findByName(root, name), name, modifiers);
}

}  // namespace

::testing::AssertionResult tabWalksInOrder(Gtk::Window& window, Gtk::Widget& root,
                                           const std::vector<std::string>& order) {
  if (order.empty()) return ::testing::AssertionFailure() << "no order given";
  if (!focusForKeys(window)) return ::testing::AssertionFailure() << "the window takes no keyboard focus";
  if (!pumpUntil([&] { return focusWithin(window, root, order.front()); }))
    return ::testing::AssertionFailure() << "the focus starts on \"" << namedPlaceOf(window.get_focus())
                                         << "\", not on \"" << order.front() << "\"";
  // next runs up to and including size, and next % size makes the last step wrap to the first; for
  // {a, b, c} Tab visits b, c, then a.
  for (std::size_t next = 1; next <= order.size(); ++next)
    if (auto step = stepTo(window, root, order[next % order.size()], GdkModifierType(0)); !step) return step;
  // From the first widget, Shift+Tab must go back to the last, c in the example.
  return stepTo(window, root, order.back(), GDK_SHIFT_MASK);
}

::testing::AssertionResult tabWalksPageInOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& order) {
  if (order.size() < 2) return ::testing::AssertionFailure() << "no order given";
  if (!focusForKeys(window)) return ::testing::AssertionFailure() << "the window takes no keyboard focus";
  // The first widget is focused directly rather than by Tab, since a page's Tab order continues
  // beyond its controls.
  order.front()->grab_focus();
  if (!pumpUntil([&] { return keysGoWithin(window, *order.front()); }))
    return ::testing::AssertionFailure() << "\"" << namedPlaceOf(order.front()) << "\" takes no focus";
  for (std::size_t next = 1; next < order.size(); ++next)
    if (auto step = stepOnto(window, order[next], namedPlaceOf(order[next]), GdkModifierType(0)); !step) return step;
  // back counts down from size - 2 to 0; for three widgets Tab visits 1 and 2, then Shift+Tab
  // visits 1 and 0.
  for (std::size_t back = order.size() - 1; back-- > 0;)
    if (auto step = stepOnto(window, order[back], namedPlaceOf(order[back]), GDK_SHIFT_MASK); !step) return step;
  return ::testing::AssertionSuccess();
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

Gtk::Widget& topPanelOf(Gtk::Widget& host) {
  const auto frames = WidgetFinder::findAllByName(host, "modal_frame");
  // The last frame that findAllByName returns is taken as the route on top.
  auto* frame = frames.empty() ? nullptr : dynamic_cast<Gtk::Bin*>(frames.back());
  // Throws when there is no frame, the frame is not a Bin, or it holds no child.
  if (!frame || !frame->get_child()) throw std::runtime_error("no route shows a panel");
  return *frame->get_child();
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

::testing::AssertionResult standInReadingOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& widgets) {
  for (std::size_t i = 1; i < widgets.size(); ++i) {
    const Gdk::Rectangle before = placeWithin(*widgets[i - 1], window), after = placeWithin(*widgets[i], window);
    const int beforeMiddle = before.get_y() + before.get_height() / 2, afterMiddle = after.get_y() + after.get_height() / 2;
    // Two widgets share a row when their middles differ by less than half the taller height;
    // example: y 0 height 40 and y 10 height 20 both have middle 20.
    const bool sameRow = std::abs(afterMiddle - beforeMiddle) * 2 < std::max(before.get_height(), after.get_height());
    // Otherwise the later widget counts as below when its top lies at or under the earlier one's
    // middle, e.g. y ≥ 20 after a widget at y 0 with height 40.
    const bool below = after.get_y() >= before.get_y() + before.get_height() / 2;
    // On a shared row the later widget must start strictly further right.
    if (sameRow ? after.get_x() > before.get_x() : below) continue;
    return ::testing::AssertionFailure() << "\"" << namedPlaceOf(widgets[i]) << "\" stands before \""
                                         << namedPlaceOf(widgets[i - 1]) << "\" on screen";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vandrelle::testkit
