#include "platform/ui/screen_css.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace vandrelle {

bool addScreenCss(const std::string& rules) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(rules);
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  return true;
}

}  // namespace vandrelle
