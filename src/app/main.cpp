#include <gtkmm.h>

#include <type_traits>

#include "app/services/ledger/database_service.h"
#include "embedding/app_entry_point.h"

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

}  // namespace

// Entry point that the host's embedding calls once the window exists. The
// application itself lands here in later steps; for now it attaches a
// placeholder page.
extern "C" __attribute__((visibility("default"))) void vandrelle_app_main(int, char**, GtkContainer* root,
                                                                          VandrelleMessenger*) {
  Gtk::Main::init_gtkmm_internals();
  closeStoreOnShutdown();
  auto page = Gtk::manage(new Gtk::EventBox());
  page->get_style_context()->add_class("background");  // the theme's page colour, not the black view
  page->add(*Gtk::manage(new Gtk::Label("Vandrelle")));
  page->show_all();
  Glib::wrap(root)->add(*page);
}

static_assert(std::is_same_v<decltype(&vandrelle_app_main), VandrelleAppMain>);
