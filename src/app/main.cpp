#include <gtkmm.h>

#include <type_traits>

#include "embedding/app_entry_point.h"

// Entry point that the host's embedding calls once the window exists. The
// application itself lands here in later steps; for now it attaches a
// placeholder page.
extern "C" __attribute__((visibility("default"))) void vandrelle_app_main(int, char**, GtkContainer* root,
                                                                          VandrelleMessenger*) {
  Gtk::Main::init_gtkmm_internals();
  auto page = Gtk::manage(new Gtk::EventBox());
  page->get_style_context()->add_class("background");  // the theme's page colour, not the black view
  page->add(*Gtk::manage(new Gtk::Label("Vandrelle")));
  page->show_all();
  Glib::wrap(root)->add(*page);
}

static_assert(std::is_same_v<decltype(&vandrelle_app_main), VandrelleAppMain>);
