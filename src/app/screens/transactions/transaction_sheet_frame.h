#pragma once

#include <gtkmm/widget.h>

#include <string>

#include "platform/ui/modal_host.h"

namespace vandrelle {

// Pushes managed `body` as a bottom sheet on `host`, framed by
// BaseBottomSheet under `title` without a subtitle; gives its route, which
// the body closes after a successful write. A dismissal discards the body.
//
// Threads: main loop only.
ModalHost::RouteId pushTransactionSheet(ModalHost& host, Gtk::Widget& body, const std::string& title);

}  // namespace vandrelle
