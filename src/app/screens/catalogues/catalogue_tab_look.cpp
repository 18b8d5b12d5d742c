/*
 * Chooses one of two pairs of per-widget CSS rules by look. It adds the button rules to each
 * segment and the label rules to the segment's child. The colours are named theme colours such as
 * @vd_primary rather than fixed values.
 */
#include "app/screens/catalogues/catalogue_tab_look.h"

#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

struct TabCss {
  const char* button;
  const char* label;
};

constexpr TabCss kPill = {
    "button.selected { background-color: alpha(@vd_primary, 0.15); border-color: transparent; }",
    "button.selected label { color: @vd_inkPrimary; }"};

constexpr TabCss kUnderline = {
    "button, button.selected { background-color: transparent; border: none; border-radius: 0; "
    "border-bottom: 3px solid transparent; }\n"
    "button.selected { border-bottom-color: @vd_primary; }",
    "button label { color: @vd_textSecondary; }\nbutton.selected label { color: @vd_primary; }"};

}  // namespace

void applyCatalogueTabLook(SegmentedChoice& tabs, std::size_t count, CatalogueTabLook look) {
  const TabCss& css = look == CatalogueTabLook::pill ? kPill : kUnderline;
  for (std::size_t position = 0; position < count; ++position) {
    Gtk::ToggleButton& segment = tabs.segment(position);
    addWidgetRules(segment, css.button);
    // A segment with no child gets only the button rules.
    if (Gtk::Widget* label = segment.get_child()) addWidgetRules(*label, css.label);
  }
}

}  // namespace vandrelle
