#include "platform/ui/widget_css.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <unordered_map>

namespace vandrelle {
namespace {

// Parsing is most of what a widget's own rules cost, and pages give many
// widgets the same rules (every icon of one size, every card of one radius):
// each distinct text is parsed once and its provider shared.
const Glib::RefPtr<Gtk::CssProvider>& parsedRules(const std::string& rules) {
  static auto* parsed = new std::unordered_map<std::string, Glib::RefPtr<Gtk::CssProvider>>();
  auto& provider = (*parsed)[rules];
  if (!provider) {
    auto made = Gtk::CssProvider::create();
    made->load_from_data(rules);  // throws on rules that do not parse: nothing is kept for them
    provider = made;
  }
  return provider;
}

}  // namespace

void addWidgetRules(Gtk::Widget& widget, const std::string& rules) {
  widget.get_style_context()->add_provider(parsedRules(rules), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

void addWidgetCss(Gtk::Widget& widget, const std::string& declarations) {
  addWidgetRules(widget, "* { " + declarations + " }");
}

}  // namespace vandrelle
