#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/task.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

enum class ModalKind {
  page,     // fills the window
  sheet,    // slides up from the bottom edge over a scrim
  dialog,   // centred over a scrim
  spinner,  // a busy indicator over a scrim; only code closes it
};

class ModalHost;

// The handle a route's content uses to close its own route with an answer.
template <class T>
class ModalAnswer {
 public:
  ModalAnswer(ModalHost& host, std::shared_ptr<unsigned> route, typename Task<std::optional<T>>::Promise promise)
      : host_(host), route_(std::move(route)), promise_(std::move(promise)) {}
  void give(T answer) const;
  // Closes the route with no answer.
  void dismiss() const;

 private:
  ModalHost& host_;
  std::shared_ptr<unsigned> route_;
  typename Task<std::optional<T>>::Promise promise_;
};

// The one in-window modal layer at the root of the window: full pages,
// bottom sheets, dialogs and spinners stacked as routes above the content,
// each over a scrim. A click on the top route's scrim or Escape dismisses that
// route with no answer (spinners excepted). A route that opens takes the
// keyboard focus (its first field, else its first control, unless its
// content focused one itself), and Tab and Shift+Tab walk only the top route,
// wrapping at its ends. Content widgets are managed by
// the host; a closed route's widgets go after the current event, so a
// button may close its own route from its click handler.
//
// Threads: main loop only. Widgets named: "modal_scrim", "modal_frame".
class ModalHost : public Gtk::Overlay {
 public:
  using RouteId = unsigned;

  ModalHost();
  ~ModalHost() override;

  // The application below every route, managed; the one it replaces goes
  // (showing the same one again keeps it).
  void setContent(Gtk::Widget& content);
  // A widget kept above every route (the snack-bar host).
  void setTopmost(Gtk::Widget& widget);

  // Shows a route whose content `build(answer)` makes (a managed widget);
  // the task gives the answer, or nullopt when the route was dismissed.
  template <class T, class Build>
  Task<std::optional<T>> present(ModalKind kind, Build build) {
    typename Task<std::optional<T>>::Promise promise;
    auto route = std::make_shared<RouteId>(0);
    Gtk::Widget* content = build(ModalAnswer<T>(*this, route, promise));
    *route = push(kind, *content, [promise] { promise.setValue(std::nullopt); });
    return promise.task();
  }

  // Shows a spinner until `close` is called with the id.
  RouteId showSpinner();

  // Pushes a route around managed `content`; `onDismissed` runs when the user
  // dismisses it. Closing by `close` runs nothing.
  RouteId push(ModalKind kind, Gtk::Widget& content, std::function<void()> onDismissed);
  void close(RouteId route);
  // Dismisses the top route as a scrim click would; false when none may be.
  bool dismissTop();
  // Dismisses every route, top first, spinners included (their owners'
  // results are then dropped), as when the screen below is replaced.
  void dismissAll();

  std::size_t depth() const { return routes_.size(); }
  // The content of the top route, or null.
  Gtk::Widget* topContent() const;

 private:
  struct Route;

  // Signal handlers
  bool onScrimPressed(GdkEventButton* event, RouteId route);
  bool onFramePressed(GdkEventButton* event, RouteId route);
  bool onKeyPressed(GdkEventKey* event);
  void focusRouteOnOpen(RouteId route);

  void moveFocusWithin(Gtk::Widget& frame, Gtk::DirectionType direction);
  void onHierarchyChanged(Gtk::Widget* previousToplevel);

  void raiseTopmost();
  void discard(std::unique_ptr<Route> route);
  void destroyClosed(RouteId id);

  DroppedWidgets droppedContent_;
  std::vector<std::unique_ptr<Route>> routes_;
  std::vector<std::unique_ptr<Route>> closing_;  // closed, waiting to be destroyed
  RouteId nextId_ = 1;
  Gtk::Widget* topmost_ = nullptr;  // not owned
  sigc::connection keyConnection_;
};

template <class T>
void ModalAnswer<T>::give(T answer) const {
  promise_.setValue(std::optional<T>(std::move(answer)));
  host_.close(*route_);
}

template <class T>
void ModalAnswer<T>::dismiss() const {
  promise_.setValue(std::nullopt);
  host_.close(*route_);
}

}  // namespace vandrelle
