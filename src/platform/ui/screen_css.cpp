#include "platform/ui/screen_css.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace vandrelle {
namespace {

// Every style lookup on the screen asks each screen-wide provider in turn, so
// the rule sets of all pages and kits live in one provider: one more page
// adds rules to it, not a provider every widget's lookup then also asks.
struct ScreenRules {
  Glib::RefPtr<Gtk::CssProvider> provider = Gtk::CssProvider::create();
  std::string text;

  ScreenRules() {
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
};

ScreenRules& screenRules() {
  static ScreenRules* rules = new ScreenRules();  // never destroyed: widgets may draw while the process exits
  return *rules;
}

}  // namespace

bool addScreenCss(const std::string& rules) {
  ScreenRules& screen = screenRules();
  // Appended, so a later set still wins over an earlier one of the same
  // specificity, as a provider added later did.
  const std::string combined = screen.text + rules + '\n';
  try {
    screen.provider->load_from_data(combined);
  } catch (...) {
    screen.provider->load_from_data(screen.text);  // a set that does not parse leaves the others in force
    throw;
  }
  screen.text = combined;
  return true;
}

}  // namespace vandrelle
