#include "platform/ui/widget_css.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <unordered_map>

namespace vandrelle {
namespace {

// Parsing is most of what a widget's own rules cost, and pages give many
// widgets the same declarations (every icon of one size, every card of one
// radius): each distinct text is parsed once and its provider shared.
const Glib::RefPtr<Gtk::CssProvider>& parsedDeclarations(const std::string& declarations) {
  static auto* parsed = new std::unordered_map<std::string, Glib::RefPtr<Gtk::CssProvider>>();
  auto& provider = (*parsed)[declarations];
  if (!provider) {
    provider = Gtk::CssProvider::create();
    provider->load_from_data("* { " + declarations + " }");
  }
  return provider;
}

}  // namespace

void addWidgetCss(Gtk::Widget& widget, const std::string& declarations) {
  widget.get_style_context()->add_provider(parsedDeclarations(declarations),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace vandrelle
