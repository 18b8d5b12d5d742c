#include "tests/end_to_end/accessible_program.h"

#include <atspi/atspi.h>

#include <functional>
#include <memory>
#include <utility>

namespace vandrelle::testkit {
namespace {

// Deep enough for every page of the program; a bound so that a cycle in a
// broken tree cannot hang the test.
constexpr int kMaxDepth = 64;

struct Unref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;
using Action = std::unique_ptr<AtspiAction, Unref>;

std::string nameOf(AtspiAccessible* element) {
  gchar* name = atspi_accessible_get_name(element, nullptr);
  std::string text = name ? name : "";
  g_free(name);
  return text;
}

// The first element, depth first, that `matches`; null when none does.
Accessible findFirst(AtspiAccessible* element, const std::function<bool(AtspiAccessible*)>& matches, int depth) {
  if (depth > kMaxDepth) return nullptr;
  if (matches(element)) return Accessible(static_cast<AtspiAccessible*>(g_object_ref(element)));
  const int count = atspi_accessible_get_child_count(element, nullptr);
  for (int index = 0; index < count; ++index) {
    Accessible child(atspi_accessible_get_child_at_index(element, index, nullptr));
    if (!child) continue;
    if (auto found = findFirst(child.get(), matches, depth + 1)) return found;
  }
  return nullptr;
}

void appendOutline(AtspiAccessible* element, int depth, std::string& outline) {
  if (depth > kMaxDepth) return;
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
}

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
  return findFirst(program.get(), [&](AtspiAccessible* element) { return nameOf(element) == name; }, 0) != nullptr;
}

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

std::string AccessibleProgram::focusedName() const {
  Accessible program(application());
  if (!program) return "";
  const auto focused = [](AtspiAccessible* element) {
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(element));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED);
  };
  Accessible element = findFirst(program.get(), focused, 0);
  return element ? nameOf(element.get()) : "";
}

std::string AccessibleProgram::outline() const {
  Accessible program(application());
  if (!program) return "(" + applicationName_ + " is not on the accessibility bus)";
  std::string text;
  appendOutline(program.get(), 0, text);
  return text;
}

}  // namespace vandrelle::testkit
