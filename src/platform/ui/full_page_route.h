#pragma once

#include <gtkmm/widget.h>

#include <functional>

#include "platform/ui/modal_host.h"

namespace vandrelle {

// Opens a full page above everything on `host`. `build` makes the page (a
// managed widget) and receives `close`, which closes the page's route
// without running `onDismissed`; `onDismissed` runs when the user dismisses
// the page by Escape instead. A page that must react to every way out calls
// the same action from both.
//
// Threads: main loop only.
ModalHost::RouteId openFullPage(ModalHost& host, const std::function<Gtk::Widget&(std::function<void()> close)>& build,
                                std::function<void()> onDismissed = {});

// The same, with `onClosed` run after every way out: the page's own close and
// a dismissal alike.
ModalHost::RouteId openFullPageWithCloseHook(ModalHost& host,
                                             const std::function<Gtk::Widget&(std::function<void()> close)>& build,
                                             std::function<void()> onClosed);

}  // namespace vandrelle
