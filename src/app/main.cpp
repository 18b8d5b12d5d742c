#include <gtkmm.h>

// Entry point that the host's embedding calls once the window exists. The
// application itself lands here in later steps; for now it attaches a label.
extern "C" __attribute__((visibility("default"))) int vandrelle_app_main(int argc, char** argv,
                                                                         GtkContainer* root,
                                                                         void* messenger) {
  (void)argc;
  (void)argv;
  (void)messenger;
  Gtk::Main::init_gtkmm_internals();
  auto label = Gtk::manage(new Gtk::Label("Vandrelle"));
  Glib::wrap(root)->add(*label);
  label->show();
  return 0;
}
