/*
 * Queries the running program's accessibility tree over AT-SPI for end-to-end tests. Each query
 * first finds the application by exact name among the desktop's children, clearing its cache so
 * the tree is read fresh. It then walks the tree depth first, bounded by kMaxDepth, and matches
 * elements by accessible name. Screen boxes are cut down to their ancestors' boxes up to the
 * enclosing window. A focus listener registered in the constructor remembers the last element that
 * gained focus, and focusedName falls back to it when no element in the tree reports focus.
 */
#include "tests/end_to_end/accessible_program.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vandrelle::testkit {
namespace {

// Deep enough for every page of the program; a bound so that a cycle in a
// broken tree cannot hang the test.
constexpr int kMaxDepth = 64;

// Tolerates null, because the AT-SPI getters used here return null when an element lacks the
// interface.
struct Unref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;
using Action = std::unique_ptr<AtspiAction, Unref>;

// Copies the name and frees the AT-SPI string; a missing name becomes "".
std::string nameOf(AtspiAccessible* element) {
  gchar* name = atspi_accessible_get_name(element, nullptr);
  std::string text = name ? name : "";
  g_free(name);
  return text;
}

// The first element, depth first, that `matches`; null when none does.
Accessible findFirst(AtspiAccessible* element, const std::function<bool(AtspiAccessible*)>& matches, int depth) {
  if (depth > kMaxDepth) return nullptr;
  // Returns a new reference, so the result outlives the walk's own temporary child references.
  if (matches(element)) return Accessible(static_cast<AtspiAccessible*>(g_object_ref(element)));
  const int count = atspi_accessible_get_child_count(element, nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible child(atspi_accessible_get_child_at_index(element, index, nullptr));
    if (!child) continue;
    if (auto found = findFirst(child.get(), matches, depth + 1)) return found;
  }
  return nullptr;
}

// Collects in pre-order, so an ancestor always comes before its descendants and later siblings
// come after earlier ones.
void collectAll(AtspiAccessible* element, const std::function<bool(AtspiAccessible*)>& matches, int depth,
                std::vector<Accessible>& found) {
  if (depth > kMaxDepth) return;
  if (matches(element)) found.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(element)));
  const int count = atspi_accessible_get_child_count(element, nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible child(atspi_accessible_get_child_at_index(element, index, nullptr));
    if (child) collectAll(child.get(), matches, depth + 1, found);
  }
}

bool isShowing(AtspiAccessible* element) {
  std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(element));
  return states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING);
}

// The element's box on the screen; none for an element without one or one
// that its toolkit places nowhere.
std::optional<AccessibleBox> screenBox(AtspiAccessible* element) {
  std::unique_ptr<AtspiComponent, Unref> component(atspi_accessible_get_component_iface(element));
  if (!component) return std::nullopt;
  AtspiRect* rect = atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr);
  if (!rect) return std::nullopt;
  const AccessibleBox box{rect->x, rect->y, rect->width, rect->height};
  g_free(rect);
  // An x or y of G_MININT, or a size of zero or less, means the toolkit gave the element no place.
  if (box.x == G_MININT || box.y == G_MININT || box.width <= 0 || box.height <= 0) return std::nullopt;
  return box;
}

// {0,0,100,100} with {50,80,100,100} gives {50,80,50,20}; boxes that do not overlap give zero
// width or height.
AccessibleBox intersection(const AccessibleBox& a, const AccessibleBox& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// `element`'s box cut to its ancestors' boxes, up to its window: a menu
// (a drop-down's list, a menu button's) is a window of its own above the
// control that owns it.
std::optional<AccessibleBox> visiblePart(AtspiAccessible* element) {
  auto box = screenBox(element);
  if (!box) return std::nullopt;
  Accessible ancestor(static_cast<AtspiAccessible*>(g_object_ref(element)));
  // The walk starts at the element itself. Ancestors without a box are skipped but do not end the
  // walk.
  for (int depth = 0; ancestor && depth < kMaxDepth; ++depth) {
    const AtspiRole role = atspi_accessible_get_role(ancestor.get(), nullptr);
    if (role == ATSPI_ROLE_APPLICATION) break;
    if (const auto around = screenBox(ancestor.get())) box = intersection(*box, *around);
    // Stops after cutting to the first menu, frame or window, so that box counts but nothing above
    // it does.
    if (role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW) break;
    ancestor.reset(atspi_accessible_get_parent(ancestor.get(), nullptr));
  }
  // A box cut to nothing means the element is scrolled or clipped out of sight.
  if (box->width == 0 || box->height == 0) return std::nullopt;
  return box;
}

// Adds up the current values of the pane's direct scroll-bar children, giving one number that
// changes when either bar moves: 120 and 0 give 120.
double scrollBarsPosition(AtspiAccessible* pane) {
  double position = 0;
  const int count = atspi_accessible_get_child_count(pane, nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible child(atspi_accessible_get_child_at_index(pane, index, nullptr));
    if (!child || atspi_accessible_get_role(child.get(), nullptr) != ATSPI_ROLE_SCROLL_BAR) continue;
    std::unique_ptr<AtspiValue, Unref> value(atspi_accessible_get_value_iface(child.get()));
    if (value) position += atspi_value_get_current_value(value.get(), nullptr);
  }
  return position;
}

void appendOutline(AtspiAccessible* element, int depth, std::string& outline) {
  if (depth > kMaxDepth) return;
  // Indents by depth. Unnamed elements are left out, but their children still appear at their own
  // depth.
  if (const std::string name = nameOf(element); !name.empty()) outline += std::string(depth, ' ') + name + "\n";
  const int count = atspi_accessible_get_child_count(element, nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible child(atspi_accessible_get_child_at_index(element, index, nullptr));
    if (child) appendOutline(child.get(), depth + 1, outline);
  }
}

}  // namespace

AccessibleProgram::AccessibleProgram(std::string applicationName) : applicationName_(std::move(applicationName)) {
  atspi_init();
  focusListener_ = atspi_event_listener_new(
      [](AtspiEvent* event, void* self) {
        auto* program = static_cast<AccessibleProgram*>(self);
        // detail1 is 1 when the focused state turns on, so only gains of focus are kept.
        if (event->detail1 == 1 && event->source) {
          if (program->focused_) g_object_unref(program->focused_);
          program->focused_ = static_cast<AtspiAccessible*>(g_object_ref(event->source));
        }
        // The callback owns the event and frees it.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
      },
      this, nullptr);
  atspi_event_listener_register(focusListener_, "object:state-changed:focused", nullptr);
}

AccessibleProgram::~AccessibleProgram() {
  // Deregistered before the listener is released, so no callback can reach this object once it is
  // gone.
  atspi_event_listener_deregister(focusListener_, "object:state-changed:focused", nullptr);
  g_object_unref(focusListener_);
  if (focused_) g_object_unref(focused_);
}

// Returns a new reference that the caller owns, or null when no desktop child has the name.
AtspiAccessible* AccessibleProgram::application() const {
  Accessible desktop(atspi_get_desktop(0));
  const int count = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible program(atspi_accessible_get_child_at_index(desktop.get(), index, nullptr));
    if (!program || nameOf(program.get()) != applicationName_) continue;
    // The tree changes between calls; read it afresh each time.
    atspi_accessible_clear_cache(program.get());
    return program.release();
  }
  return nullptr;
}

bool AccessibleProgram::shows(const std::string& name) const {
  Accessible program(application());
  if (!program) return false;
  return findFirst(
             program.get(), [&](AtspiAccessible* element) { return nameOf(element) == name; }, 0) != nullptr;
}

// Acts on the first element with the name that offers at least one action, runs its first action
// and returns whether that succeeded.
bool AccessibleProgram::press(const std::string& name) const {
  Accessible program(application());
  if (!program) return false;
  const auto pressable = [&](AtspiAccessible* element) {
    if (nameOf(element) != name) return false;
    Action action(atspi_accessible_get_action_iface(element));
    return action && atspi_action_get_n_actions(action.get(), nullptr) > 0;
  };
  Accessible element = findFirst(program.get(), pressable, 0);
  if (!element) return false;
  Action action(atspi_accessible_get_action_iface(element.get()));
  return atspi_action_do_action(action.get(), 0, nullptr);
}

// Tries the showing matches from last to first, so a match found later in pre-order, such as one
// in a menu window, wins over earlier ones. Matches whose visible part is empty are skipped.
std::optional<AccessibleBox> AccessibleProgram::visibleBoxOf(const std::string& name) const {
  Accessible program(application());
  if (!program) return std::nullopt;
  std::vector<Accessible> found;
  collectAll(
      program.get(), [&](AtspiAccessible* element) { return nameOf(element) == name && isShowing(element); }, 0, found);
  for (auto element = found.rbegin(); element != found.rend(); ++element)
    if (auto box = visiblePart(element->get())) return box;
  return std::nullopt;
}

// Uses the last element with the name and climbs to its nearest scroll pane. The result is empty
// when there is no pane within kMaxDepth or the pane shows nothing.
std::optional<AccessibleScroller> AccessibleProgram::scrollerAround(const std::string& name) const {
  Accessible program(application());
  if (!program) return std::nullopt;
  std::vector<Accessible> found;
  collectAll(
      program.get(), [&](AtspiAccessible* element) { return nameOf(element) == name; }, 0, found);
  if (found.empty()) return std::nullopt;
  Accessible ancestor(atspi_accessible_get_parent(found.back().get(), nullptr));
  for (int depth = 0; ancestor && depth < kMaxDepth; ++depth) {
    if (atspi_accessible_get_role(ancestor.get(), nullptr) == ATSPI_ROLE_SCROLL_PANE) {
      const auto box = visiblePart(ancestor.get());
      if (!box) return std::nullopt;
      return AccessibleScroller{*box, scrollBarsPosition(ancestor.get())};
    }
    ancestor.reset(atspi_accessible_get_parent(ancestor.get(), nullptr));
  }
  return std::nullopt;
}

// True only if the element with the name is both showing and selected.
bool AccessibleProgram::isSelected(const std::string& name) const {
  Accessible program(application());
  if (!program) return false;
  const auto selected = [&](AtspiAccessible* element) {
    if (nameOf(element) != name) return false;
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(element));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING) &&
           atspi_state_set_contains(states.get(), ATSPI_STATE_SELECTED);
  };
  return findFirst(program.get(), selected, 0) != nullptr;
}

std::string AccessibleProgram::focusedName() const {
  const auto focused = [](AtspiAccessible* element) {
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(element));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED);
  };
  Accessible program(application());
  if (!program) return "";
  // The tree's own focused state is checked first.
  if (Accessible element = findFirst(program.get(), focused, 0)) return nameOf(element.get());
  // A menu's entries report their focus in events only.
  if (!focused_) return "";
  // The remembered element is refreshed and counts only while it is still showing.
  atspi_accessible_clear_cache(focused_);
  return isShowing(focused_) ? nameOf(focused_) : "";
}

// Text for test failure messages. When the program cannot be found, it returns a note saying so
// instead of an empty outline.
std::string AccessibleProgram::outline() const {
  Accessible program(application());
  if (!program) return "(" + applicationName_ + " is not on the accessibility bus)";
  std::string text;
  appendOutline(program.get(), 0, text);
  return text;
}

}  // namespace vandrelle::testkit
