#include "platform/ui/modal_host.h"

#include "platform/ui/first_field.h"

#include <glibmm/main.h>
#include <gdkmm/frameclock.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cstdint>

namespace vandrelle {
namespace {

constexpr unsigned kSheetSlideMs = 220;

// Whether the press lies over `content`'s own area: its place is carried
// from the window it happened in up to the toplevel's window.
bool pressLiesOverContent(Gtk::Widget& content, const GdkEventButton& event) {
  Gtk::Widget* toplevel = content.get_toplevel();
  GdkWindow* top = toplevel->get_window() ? toplevel->get_window()->gobj() : nullptr;
  double x = event.x, y = event.y;
  GdkWindow* window = event.window;
  for (; window && window != top; window = gdk_window_get_parent(window)) gdk_window_coords_to_parent(window, x, y, &x, &y);
  int left = 0, upper = 0;
  if (!window || !content.translate_coordinates(*toplevel, 0, 0, left, upper)) return true;
  return x >= left && x < left + content.get_allocated_width() && y >= upper &&
         y < upper + content.get_allocated_height();
}

}  // namespace

// One route: a layer over the whole host with the scrim below and the framed
// content above. The frame is an event box so that clicks on the content's
// background never reach the scrim.
struct ModalHost::Route {
  RouteId id;
  ModalKind kind;
  std::function<void()> onDismissed;
  Gtk::Overlay layer;
  Gtk::EventBox scrim;
  Gtk::EventBox frame;

  // What had the keyboard focus when the route opened, to take it back when
  // the route closes; cleared by GObject when that widget goes.
  GtkWidget* returnFocus = nullptr;

  void rememberFocus(Gtk::Widget* focus) {
    if (!focus) return;
    returnFocus = focus->gobj();
    g_object_add_weak_pointer(G_OBJECT(returnFocus), reinterpret_cast<gpointer*>(&returnFocus));
  }
  void giveFocusBack() {
    if (returnFocus && gtk_widget_get_mapped(returnFocus) && gtk_widget_is_sensitive(returnFocus))
      gtk_widget_grab_focus(returnFocus);
  }
  ~Route() {
    if (returnFocus) g_object_remove_weak_pointer(G_OBJECT(returnFocus), reinterpret_cast<gpointer*>(&returnFocus));
  }

  // A sheet's slide: how much of it shows (0 to 1), moving towards `target`.
  double shown = 0;
  double target = 1;
  std::int64_t slideStartUs = -1;
  double slideFrom = 0;

  // The sheet on the bottom edge at its natural height, but never taller than
  // the window (a long sheet scrolls inside), lifted by how much it shows.
  bool placeSheet(Gtk::Widget* sheet, Gdk::Rectangle& place) {
    const int width = layer.get_allocated_width();
    const int available = layer.get_allocated_height();
    int minimum = 0, natural = 0;
    sheet->get_preferred_height_for_width(width, minimum, natural);
    const int height = std::min(natural, available);
    const double eased = 1 - (1 - shown) * (1 - shown);
    place = Gdk::Rectangle(0, available - static_cast<int>(height * eased), width, height);
    return true;
  }

  void slideTo(double to) {
    target = to;
    slideFrom = shown;
    slideStartUs = -1;
    if (!layer.get_mapped()) {
      shown = to;
      return;
    }
    layer.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
      const std::int64_t now = clock->get_frame_time();
      if (slideStartUs < 0) slideStartUs = now;
      const double t = std::min(1.0, double(now - slideStartUs) / (kSheetSlideMs * 1000.0));
      shown = slideFrom + (target - slideFrom) * t;
      layer.queue_resize();
      return t < 1.0;
    });
  }
};

ModalHost::ModalHost() {
  set_name("modal_host");
  signal_hierarchy_changed().connect(sigc::mem_fun(*this, &ModalHost::onHierarchyChanged));
}

ModalHost::~ModalHost() { keyConnection_.disconnect(); }

void ModalHost::setContent(Gtk::Widget& content) {
  if (get_child() == &content) return;
  droppedContent_.dropChild(*this);
  add(content);
  content.show();
}

void ModalHost::setTopmost(Gtk::Widget& widget) {
  topmost_ = &widget;
  add_overlay(widget);
  widget.show();
}

ModalHost::RouteId ModalHost::push(ModalKind kind, Gtk::Widget& content, std::function<void()> onDismissed) {
  auto route = std::make_unique<Route>();
  route->id = nextId_++;
  route->kind = kind;
  route->onDismissed = std::move(onDismissed);

  route->scrim.set_name("modal_scrim");
  route->scrim.get_style_context()->add_class(kind == ModalKind::page ? "modal-page" : "modal-scrim");
  route->scrim.signal_button_press_event().connect(
      sigc::bind(sigc::mem_fun(*this, &ModalHost::onScrimPressed), route->id));
  route->layer.add(route->scrim);

  route->frame.set_name("modal_frame");
  route->frame.set_visible_window(false);
  route->frame.add_events(Gdk::BUTTON_PRESS_MASK);
  // The frame swallows clicks that its content leaves unhandled; a click on
  // its margin (a sheet's room above its panel) lands on the dimmed page.
  route->frame.signal_button_press_event().connect(
      sigc::bind(sigc::mem_fun(*this, &ModalHost::onFramePressed), route->id));
  route->frame.add(*Gtk::manage(&content));

  switch (kind) {
    case ModalKind::page:
      route->layer.add_overlay(route->frame);
      break;
    case ModalKind::sheet:
      route->layer.add_overlay(route->frame);
      route->layer.signal_get_child_position().connect(sigc::mem_fun(*route, &Route::placeSheet), false);
      break;
    case ModalKind::dialog:
    case ModalKind::spinner:
      route->frame.set_halign(Gtk::ALIGN_CENTER);
      route->frame.set_valign(Gtk::ALIGN_CENTER);
      route->layer.add_overlay(route->frame);
      break;
  }
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) route->rememberFocus(window->get_focus());
  route->frame.signal_map().connect(sigc::bind(sigc::mem_fun(*this, &ModalHost::focusRouteOnOpen), route->id), true);
  add_overlay(route->layer);
  route->layer.show_all();
  if (kind == ModalKind::sheet) route->slideTo(1);
  const RouteId id = route->id;
  const bool shown = route->frame.get_mapped();
  routes_.push_back(std::move(route));
  raiseTopmost();
  if (shown) focusRouteOnOpen(id);
  return id;
}

ModalHost::RouteId ModalHost::showSpinner() {
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_name("modal_spinner");
  spinner->get_style_context()->add_class("modal-spinner");
  spinner->set_size_request(48, 48);
  spinner->start();
  return push(ModalKind::spinner, *spinner, nullptr);
}

void ModalHost::close(RouteId id) {
  auto found = std::find_if(routes_.begin(), routes_.end(), [id](const auto& r) { return r->id == id; });
  if (found == routes_.end()) return;
  std::unique_ptr<Route> route = std::move(*found);
  routes_.erase(found);
  discard(std::move(route));
}

bool ModalHost::dismissTop() {
  if (routes_.empty() || routes_.back()->kind == ModalKind::spinner) return false;
  auto onDismissed = routes_.back()->onDismissed;
  close(routes_.back()->id);
  if (onDismissed) onDismissed();
  return true;
}

void ModalHost::dismissAll() {
  while (!routes_.empty()) {
    auto onDismissed = routes_.back()->onDismissed;
    close(routes_.back()->id);
    if (onDismissed) onDismissed();
  }
}

Gtk::Widget* ModalHost::topContent() const {
  if (routes_.empty()) return nullptr;
  return routes_.back()->frame.get_child();
}

bool ModalHost::onScrimPressed(GdkEventButton* event, RouteId id) {
  if (event->type != GDK_BUTTON_PRESS) return true;
  if (!routes_.empty() && routes_.back()->id == id) dismissTop();
  return true;
}

bool ModalHost::onFramePressed(GdkEventButton* event, RouteId id) {
  if (routes_.empty() || routes_.back()->id != id || routes_.back()->kind == ModalKind::page) return true;
  Gtk::Widget* content = routes_.back()->frame.get_child();
  if (!content || pressLiesOverContent(*content, *event)) return true;
  return onScrimPressed(event, id);
}

bool ModalHost::onKeyPressed(GdkEventKey* event) {
  if (routes_.empty()) return false;
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
                   event->keyval == GDK_KEY_KP_Tab;
  const auto others = event->state & gtk_accelerator_get_default_mod_mask() & ~GDK_SHIFT_MASK;
  if (tab && !others) {
    moveFocusWithin(routes_.back()->frame, (event->state & GDK_SHIFT_MASK) ? Gtk::DIR_TAB_BACKWARD : Gtk::DIR_TAB_FORWARD);
    return true;
  }
  if (event->keyval != GDK_KEY_Escape) return false;
  return dismissTop();
}

// Content that put the focus somewhere of its own keeps it there; otherwise
// the route's first field, or its first button when it has none.
void ModalHost::focusRouteOnOpen(RouteId id) {
  if (routes_.empty() || routes_.back()->id != id) return;
  Gtk::EventBox& frame = routes_.back()->frame;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  Gtk::Widget* focus = window->get_focus();
  if (focus && (focus == &frame || focus->is_ancestor(frame))) return;
  if (!focusFirstField(frame)) moveFocusWithin(frame, Gtk::DIR_TAB_FORWARD);
}

// Tab walks the top route only: past its last control it starts again at the
// first, so the focus never reaches the screen below or the window itself.
void ModalHost::moveFocusWithin(Gtk::Widget& frame, Gtk::DirectionType direction) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  Gtk::Widget* focus = window->get_focus();
  const bool inside = focus && focus->is_ancestor(frame);
  if (inside && frame.child_focus(direction)) return;
  // From outside, or off the end: start afresh from the frame's edge.
  for (Gtk::Widget* up = focus; up; up = up->get_parent())
    if (auto* container = dynamic_cast<Gtk::Container*>(up)) gtk_container_set_focus_child(container->gobj(), nullptr);
  window->unset_focus();
  frame.child_focus(direction);
}

void ModalHost::onHierarchyChanged(Gtk::Widget*) {
  keyConnection_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    keyConnection_ = window->signal_key_press_event().connect(sigc::mem_fun(*this, &ModalHost::onKeyPressed), false);
  }
}

void ModalHost::raiseTopmost() {
  if (topmost_) reorder_overlay(*topmost_, -1);
}

// A closed route takes no more input at once; a sheet slides down first.
// Its widgets are destroyed later, never inside one of their own handlers.
void ModalHost::discard(std::unique_ptr<Route> route) {
  const RouteId id = route->id;
  const bool slides = route->kind == ModalKind::sheet;
  route->layer.set_sensitive(false);
  if (slides) {
    route->slideTo(0);
  } else {
    route->layer.hide();
  }
  route->giveFocusBack();
  closing_.push_back(std::move(route));
  auto destroy = sigc::bind(sigc::mem_fun(*this, &ModalHost::destroyClosed), id);
  if (slides) {
    Glib::signal_timeout().connect_once(destroy, kSheetSlideMs);
  } else {
    Glib::signal_idle().connect_once(destroy);
  }
}

void ModalHost::destroyClosed(RouteId id) {
  auto found = std::find_if(closing_.begin(), closing_.end(), [id](const auto& r) { return r->id == id; });
  if (found == closing_.end()) return;
  Gtk::Container::remove((*found)->layer);
  closing_.erase(found);
}

}  // namespace vandrelle
