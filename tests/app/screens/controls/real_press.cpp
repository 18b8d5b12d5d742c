#include "tests/app/screens/controls/real_press.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtkmm/bin.h>
#include <gtkmm/menushell.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "app/config/app_theme.h"
#include "app/widgets/labeled_drop_down.h"
#include "platform/ui/widget_finder.h"
#include "app/widgets/theme_host.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

constexpr int kMostTabs = 160;

// Moves `adjustment` so that the span [start, start + length) of its
// content lies within the page, centred when it fits.
void bringSpanIntoPage(const Glib::RefPtr<Gtk::Adjustment>& adjustment, double start, double length) {
  const double page = adjustment->get_page_size();
  const double value = adjustment->get_value();
  if (start >= value && start + length <= value + page) return;
  const double wanted = start - std::max(0.0, (page - length) / 2);
  adjustment->set_value(std::clamp(wanted, adjustment->get_lower(), adjustment->get_upper() - page));
}

std::string describe(Gtk::Widget* widget) { return widget ? std::string(widget->get_name()) : std::string("nothing"); }

// Whether the keyboard focus is on `control` or inside it (a drop-down's
// focus lies on its inner button).
bool focusIsOn(Gtk::Window& window, Gtk::Widget& control) {
  Gtk::Widget* focus = window.get_focus();
  return focus && focus->has_focus() && (focus == &control || focus->is_ancestor(control));
}

bool tabUntilOn(Gtk::Window& window, Gtk::Widget& control) {
  for (int press = 0; press < kMostTabs && !focusIsOn(window, control); ++press) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    if (!pumpUntil([&] { return window.get_focus() != was; })) return false;
  }
  return focusIsOn(window, control);
}

}  // namespace

const char* pressByName(PressBy by) { return by == PressBy::pointer ? "pointer" : "keyboard"; }

void scrollIntoView(Gtk::Widget& widget) {
  for (Gtk::Widget* parent = widget.get_parent(); parent; parent = parent->get_parent()) {
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(parent);
    if (!scrolled || !scrolled->get_child()) continue;
    Gtk::Widget& content = *scrolled->get_child();
    int x = 0, y = 0;
    if (!widget.translate_coordinates(content, 0, 0, x, y)) continue;
    // A viewport's child moves with the adjustment: its place is in content coordinates plus the shift.
    bringSpanIntoPage(scrolled->get_vadjustment(), y + (GTK_IS_VIEWPORT(content.gobj()) ? scrolled->get_vadjustment()->get_value() : 0),
                      widget.get_allocated_height());
    bringSpanIntoPage(scrolled->get_hadjustment(), x + (GTK_IS_VIEWPORT(content.gobj()) ? scrolled->get_hadjustment()->get_value() : 0),
                      widget.get_allocated_width());
  }
  waitForNextFrame(widget);
  waitForNextFrame(widget);
}

::testing::AssertionResult pressThroughX(Gtk::Window& window, Gtk::Widget& control, PressBy by, guint key) {
  if (!waitUntilOnScreen(control))
    return ::testing::AssertionFailure() << "\"" << control.get_name() << "\" is not on screen";
  if (by == PressBy::pointer) {
    scrollIntoView(control);
    clickCentre(control);
    return ::testing::AssertionSuccess();
  }
  if (!focusForKeys(window)) return ::testing::AssertionFailure() << "the window takes no keyboard focus";
  if (!tabUntilOn(window, control))
    return ::testing::AssertionFailure() << "Tab never reaches \"" << control.get_name() << "\" (it stops on \""
                                         << describe(window.get_focus()) << "\")";
  // What has the focus is scrolled to, so the person sees where the keys go.
  if (!liesWithinWindow(control))
    return ::testing::AssertionFailure() << "Tab reaches \"" << control.get_name()
                                         << "\" but leaves it outside the window";
  pressKeyThroughX(window, key);
  return ::testing::AssertionSuccess();
}

Gtk::Menu& popupMenuOf(Gtk::ComboBox& comboBox) {
  AtkObject* popup = gtk_combo_box_get_popup_accessible(comboBox.gobj());
  GtkWidget* widget = popup ? gtk_accessible_get_widget(GTK_ACCESSIBLE(popup)) : nullptr;
  if (!widget || !GTK_IS_MENU(widget))
    throw std::runtime_error("\"" + comboBox.get_name() + "\" has no pop-up menu");
  return *Glib::wrap(GTK_MENU(widget));
}

std::filesystem::path grabPopupShot(Gtk::Window& window, Gtk::Widget& popup, const std::string& fileName) {
  auto place = [](Gtk::Widget& widget) {
    auto* toplevel = widget.get_toplevel();
    int x = 0, y = 0;
    toplevel->get_window()->get_origin(x, y);
    return Gdk::Rectangle(x, y, toplevel->get_allocated_width(), toplevel->get_allocated_height());
  };
  Gdk::Rectangle area = place(window);
  area.join(place(popup));
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.get_x(), area.get_y(),
                                                 area.get_width(), area.get_height());
  if (!pixels) throw std::runtime_error("cannot read the screen under \"" + popup.get_name() + "\"");
  const auto folder = artifactsDirectory() / "menus";
  std::filesystem::create_directories(folder);
  const auto path = folder / fileName;
  GError* error = nullptr;
  gdk_pixbuf_save(pixels, path.c_str(), "png", &error, nullptr);
  g_object_unref(pixels);
  if (error) {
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
    ASSERT_TRUE(waitForNextFrame(window)) << name;
    ASSERT_TRUE(openUntilOnScreen(popup, open)) << stem << " opens in the " << name << " theme";
    ASSERT_TRUE(waitForNextFrame(popup));
    settleInput(popup);
    const auto path = grabPopupShot(window, popup, stem + "_" + name + ".png");
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    pressKeyThroughX(window, GDK_KEY_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !popup.get_mapped(); })) << "Escape closes " << stem;
  }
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
  auto* shell = dynamic_cast<Gtk::MenuShell*>(item.get_parent());
  if (!shell) {
    // An entry of a popover: Tab walks to it within the popover, Return presses it.
    if (!tabUntilOn(window, item))
      return ::testing::AssertionFailure() << "Tab never reaches \"" << item.get_name() << "\"";
    pressKeyThroughX(window, GDK_KEY_Return);
    return ::testing::AssertionSuccess();
  }
  constexpr int kMostSteps = 30;
  for (int step = 0; step < kMostSteps && shell->get_selected_item() != &item; ++step) {
    Gtk::Widget* was = shell->get_selected_item();
    pressKeyThroughX(window, GDK_KEY_Down);
    if (!pumpUntil([&] { return shell->get_selected_item() != was; }))
      return ::testing::AssertionFailure() << "Down moves no selection in the menu of \"" << item.get_name() << "\"";
  }
  if (shell->get_selected_item() != &item)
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
  if (!ATK_IS_SELECTION(accessible)) return "(no selection interface)";
  AtkObject* chosen = atk_selection_ref_selection(ATK_SELECTION(accessible), 0);
  if (!chosen) return "(nothing selected)";
  const char* name = atk_object_get_name(chosen);
  std::string spoken = name ? name : "(unnamed)";
  g_object_unref(chosen);
  return spoken;
}

bool dropDownPicks(Gtk::Window& window, LabeledDropDown& field, const std::string& entry, PressBy by,
                   const std::string& shot) {
  Gtk::ComboBox& combo = field.comboBox();
  Gtk::Menu& menu = popupMenuOf(combo);
  if (!pumpUntil([&] { return menu.get_mapped(); })) {
    ADD_FAILURE() << "the press opens no pop-up for \"" << combo.get_name() << "\"";
    return false;
  }
  const auto names = field.entries();
  const auto at = std::find(names.begin(), names.end(), entry);
  const auto items = menu.get_children();
  if (at == names.end() || items.size() != names.size()) {
    ADD_FAILURE() << "\"" << combo.get_name() << "\" offers no entry \"" << entry << "\"";
    return false;
  }
  Gtk::Widget& item = *items[at - names.begin()];
  EXPECT_TRUE(isUnderApplicationAccessible(item)) << "the entries of \"" << combo.get_name()
                                                  << "\" are in the accessibility tree";
  EXPECT_TRUE(pickMenuItem(window, item, by));
  const std::size_t wanted = at - names.begin();
  if (!pumpUntil([&] { return field.shownPosition() == wanted && !menu.get_mapped(); })) {
    ADD_FAILURE() << "\"" << combo.get_name() << "\" does not show \"" << entry << "\" after the pick";
    return false;
  }
  EXPECT_EQ(entry, spokenChoiceOf(combo)) << "a screen reader reads the choice of \"" << combo.get_name() << "\"";
  if (!shot.empty()) shootPopupInBothThemes(window, menu, [&] { clickCentre(combo); }, shot);
  return true;
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {
namespace {

// The nearest widget from `widget` up that carries a name of its own.
std::string namedPlaceOf(Gtk::Widget* widget) {
  const std::string kind = widget ? std::string(" (") + G_OBJECT_TYPE_NAME(widget->gobj()) + ")" : "";
  for (; widget; widget = widget->get_parent()) {
    const std::string name = widget->get_name();
    if (!name.starts_with("gtkmm__") && !name.starts_with("Gtk")) return name + kind;
  }
  return "nothing";
}

bool focusWithin(Gtk::Window& window, Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* target = WidgetFinder::findByName(root, name);
  return target && focusIsOn(window, *target);
}

::testing::AssertionResult stepOnto(Gtk::Window& window, Gtk::Widget* target, const std::string& name,
                                    GdkModifierType modifiers) {
  Gtk::Widget* was = window.get_focus();
  pressKeyThroughX(window, GDK_KEY_Tab, modifiers);
  pumpUntil([&] { return window.get_focus() != was; });
  settleInput(window);
  if (target && focusIsOn(window, *target)) return ::testing::AssertionSuccess();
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
  for (std::size_t next = 1; next <= order.size(); ++next)
    if (auto step = stepTo(window, root, order[next % order.size()], GdkModifierType(0)); !step) return step;
  return stepTo(window, root, order.back(), GDK_SHIFT_MASK);
}

::testing::AssertionResult tabWalksPageInOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& order) {
  if (order.size() < 2) return ::testing::AssertionFailure() << "no order given";
  if (!focusForKeys(window)) return ::testing::AssertionFailure() << "the window takes no keyboard focus";
  order.front()->grab_focus();
  if (!pumpUntil([&] { return focusIsOn(window, *order.front()); }))
    return ::testing::AssertionFailure() << "\"" << namedPlaceOf(order.front()) << "\" takes no focus";
  for (std::size_t next = 1; next < order.size(); ++next)
    if (auto step = stepOnto(window, order[next], namedPlaceOf(order[next]), GdkModifierType(0)); !step) return step;
  for (std::size_t back = order.size() - 1; back-- > 0;)
    if (auto step = stepOnto(window, order[back], namedPlaceOf(order[back]), GDK_SHIFT_MASK); !step) return step;
  return ::testing::AssertionSuccess();
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

Gtk::Widget& topPanelOf(Gtk::Widget& host) {
  const auto frames = WidgetFinder::findAllByName(host, "modal_frame");
  auto* frame = frames.empty() ? nullptr : dynamic_cast<Gtk::Bin*>(frames.back());
  if (!frame || !frame->get_child()) throw std::runtime_error("no route shows a panel");
  return *frame->get_child();
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

::testing::AssertionResult standInReadingOrder(Gtk::Window& window, const std::vector<Gtk::Widget*>& widgets) {
  for (std::size_t i = 1; i < widgets.size(); ++i) {
    const Gdk::Rectangle before = placeWithin(*widgets[i - 1], window), after = placeWithin(*widgets[i], window);
    const int beforeMiddle = before.get_y() + before.get_height() / 2, afterMiddle = after.get_y() + after.get_height() / 2;
    const bool sameRow = std::abs(afterMiddle - beforeMiddle) * 2 < std::max(before.get_height(), after.get_height());
    const bool below = after.get_y() >= before.get_y() + before.get_height() / 2;
    if (sameRow ? after.get_x() > before.get_x() : below) continue;
    return ::testing::AssertionFailure() << "\"" << namedPlaceOf(widgets[i]) << "\" stands before \""
                                         << namedPlaceOf(widgets[i - 1]) << "\" on screen";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vandrelle::testkit
