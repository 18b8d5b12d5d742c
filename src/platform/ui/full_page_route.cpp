/*
 * Builds a page and pushes it as a full-page route on the host. The builder gets its close action
 * before the route exists. That action reads the route id from a shared cell that is filled only
 * after push, so the builder may store it.
 */
#include "platform/ui/full_page_route.h"

#include <memory>

namespace vandrelle {

ModalHost::RouteId openFullPage(ModalHost& host, const std::function<Gtk::Widget&(std::function<void()> close)>& build,
                                std::function<void()> onDismissed) {
  auto route = std::make_shared<ModalHost::RouteId>(0);
  Gtk::Widget& page = build([&host, route] { host.close(*route); });
  *route = host.push(ModalKind::page, page, std::move(onDismissed));
  return *route;
}

ModalHost::RouteId openFullPageWithCloseHook(ModalHost& host,
                                             const std::function<Gtk::Widget&(std::function<void()> close)>& build,
                                             std::function<void()> onClosed) {
  return openFullPage(
      host,
      [&build, onClosed](std::function<void()> close) -> Gtk::Widget& {
        // The route closes first, then onClosed runs.
        return build([close, onClosed] {
          close();
          onClosed();
        });
      },
      onClosed);
}

}  // namespace vandrelle
