#pragma once

#include <gtkmm/widget.h>

#include "app/services/app_update_info.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// What the navigation shell runs after its first frame: the update check,
// then, when it offers a version other than the one the user put off
// (preference `dismissed_update_version`, exact text) and `shell` is still on
// screen, the offer dialog on `host`. Completes when that is over: no offer,
// or the dialog closed. Never fails.
//
// Threads: main loop only; `host` outlives the flow, `shell` may go at any time.
Task<void> offerUpdate(ModalHost& host, Gtk::Widget& shell);

// The offer dialog: title "Update available", the versions, "Later" and a
// filled "Download update". "Later" stores the offered version under
// `dismissed_update_version`, then closes. "Download update" opens the link
// through UrlLauncher and closes, storing nothing; a link the launcher
// refuses leaves the dialog open. Escape or a click outside closes it and
// stores nothing. Completes when the dialog has closed.
//
// Children named "update_dialog", "update_title", "update_message",
// "update_later", "update_download".
Task<void> showUpdateOfferDialog(ModalHost& host, const AppUpdateInfo& offer);

}  // namespace vandrelle
