#include "platform/ui/widget_css.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace vandrelle {

void addWidgetCss(Gtk::Widget& widget, const std::string& declarations) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("* { " + declarations + " }");
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace vandrelle
