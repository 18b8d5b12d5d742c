#include <gtkmm.h>

#include <type_traits>
#include <utility>

#include "app/start_up/application_start.h"
#include "app/services/ledger/database_service.h"
#include "app/shell/auth_link_listener.h"
#include "app/shell/url_launcher.h"
#include "embedding/app_entry_point.h"
#include "platform/async/main_loop.h"
#include "platform/files/application_support.h"

namespace {

// When the application quits, the store finishes the work already issued and
// closes, while the main loop and every static object still exist. Exit
// would close it too (DatabaseService registers close with atexit), but only
// as the last of the process's own clean-up; this is the regular path.
void closeStoreOnShutdown() {
  GApplication* application = g_application_get_default();
  if (!application) return;
  g_signal_connect(application, "shutdown",
                   G_CALLBACK(+[](GApplication*, gpointer) { vandrelle::DatabaseService::close(); }), nullptr);
}

// The application-support folder is named after the identifier the host
// gave its GTK application.
void takeApplicationIdentifier() {
  GApplication* application = g_application_get_default();
  if (const char* id = application ? g_application_get_application_id(application) : nullptr)
    vandrelle::setApplicationId(id);
}

// The application's start-up, whose backend step also starts the listener
// for the confirmation and reset links: a link completes through the backend
// client, and the host hands the links over once the root view shows, after
// every step.
vandrelle::StartUpSteps startUpListeningForLinks(VandrelleMessenger* messenger) {
  vandrelle::StartUpSteps steps = vandrelle::applicationStartUpSteps(vandrelle::configuredBackend());
  steps.initializeBackend = [initialize = std::move(steps.initializeBackend), messenger] {
    initialize();
    vandrelle::listenForAuthLinks(messenger);
  };
  return steps;
}

}  // namespace

// Entry point that the host's embedding calls once the window exists. The
// command-line arguments are not read by the application's own code; the
// messenger carries download links to the host's URL launcher and brings the
// links the desktop opened the program with. The root view arrives once
// start-up has run.
extern "C" __attribute__((visibility("default"))) void vandrelle_app_main(int, char**, GtkContainer* root,
                                                                          VandrelleMessenger* messenger) {
  // Outside start-up's error handling: the binding and the one way onto the
  // main loop, which every later step needs.
  Gtk::Main::init_gtkmm_internals();
  if (!vandrelle::MainLoop::isInstalled()) vandrelle::MainLoop::install();
  takeApplicationIdentifier();
  vandrelle::UrlLauncher::useMessenger(messenger);
  closeStoreOnShutdown();
  vandrelle::startApplication(*Glib::wrap(root), startUpListeningForLinks(messenger),
                              vandrelle::applicationShellBackgroundWork());
}

static_assert(std::is_same_v<decltype(&vandrelle_app_main), VandrelleAppMain>);
