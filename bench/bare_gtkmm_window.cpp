// The floor of the shell start benchmark: a bare gtkmm program that opens a
// window of the application's size and nothing else.
#include <gtkmm.h>

int main(int argc, char** argv) {
  auto application = Gtk::Application::create(argc, argv, "app.vandrelle.BareWindow", Gio::APPLICATION_NON_UNIQUE);
  Gtk::Window window;
  window.set_default_size(1280, 720);
  window.add(*Gtk::manage(new Gtk::Label("bare")));
  window.show_all();
  return application->run(window);
}
