/*
 * Cross-fades to each new page and drops every hidden child once no transition runs: at the end of
 * the fade, or at once when showPage finds none running. An old page under the same name is
 * dropped before its successor is added.
 */
#include "platform/ui/page_stack.h"

#include <vector>

namespace vandrelle {

PageStack::PageStack() {
  set_name("page_stack");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  set_transition_duration(kFadeMs);
  property_transition_running().signal_changed().connect([this] {
    if (!get_transition_running()) dropHiddenPages();
  });
}

void PageStack::showPage(const std::string& name, Gtk::Widget& page) {
  // A page still fading out under the same name gives way at once.
  if (auto* same = get_child_by_name(name)) dropped_.drop(*this, *same);
  add(*Gtk::manage(&page), name);
  page.show();
  set_visible_child(page);
  // With no transition running, no end-of-fade signal follows, so the hidden pages are dropped
  // here.
  if (!get_transition_running()) dropHiddenPages();
}

bool PageStack::on_focus(Gtk::DirectionType direction) {
  auto* shown = get_visible_child();
  return shown && shown->child_focus(direction);
}

void PageStack::dropHiddenPages() {
  auto* shown = get_visible_child();
  std::vector<Gtk::Widget*> hidden;
  for (auto* child : get_children())
    if (child != shown) hidden.push_back(child);
  for (auto* child : hidden) dropped_.drop(*this, *child);
}

}  // namespace vandrelle
