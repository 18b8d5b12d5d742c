#pragma once

#include <gtkmm/container.h>

#include "app/shell/shell_background_work.h"
#include "app/start_up/start_up.h"

namespace vandrelle {

// The application's `main`: runs the start-up steps, then puts the root scope
// into `root` around the root view: the application when every step
// succeeded (with the catalogues built first and the maintenance queued to
// run once control is back at the event loop), else the error page, after
// writing "INIT ERROR: ", the error's text, a line break and the stack trace
// to standard output. Runs once per process; there is no retry.
//
// Threads: main loop. `root` must outlive the start-up.
void startApplication(Gtk::Container& root, StartUpSteps steps, ShellBackgroundWork shellWork);

}  // namespace vandrelle
