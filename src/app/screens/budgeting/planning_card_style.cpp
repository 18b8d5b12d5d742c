/*
 * Builds the widgets shared by planning cards and the CSS they rely on. Each builder installs
 * kPlanningCardRules before making its widget, so whichever is called first brings in the
 * stylesheet. Text colour comes from one of the kTextClasses, and setPlanningTextClass swaps among
 * them so a label carries one of them at a time.
 */
#include "app/screens/budgeting/planning_card_style.h"

#include "app/widgets/card_shadow.h"
#include "app/widgets/charts/label_font.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

// Every text class the rules define; setPlanningTextClass removes only these, so a new colour
// class belongs both here and in the rules.
constexpr const char* kTextClasses[] = {"planning-primary-text", "planning-muted",  "planning-danger",
                                        "planning-success",      "planning-accent", "planning-over-badge"};

const ScreenRules kPlanningCardRules(
    ".planning-primary-text { color: @vd_textPrimary; }"
    ".planning-muted { color: @vd_textSecondary; }"
    ".planning-danger { color: @vd_inkDanger; }"
    ".planning-success { color: @vd_inkSuccess; }"
    ".planning-accent { color: @vd_primary; }"
    ".planning-over-badge { color: @vd_inkDanger; background-color: alpha(@vd_danger, 0.15);"
    "  border-radius: 6px; padding: 2px 6px; }"
    "button.planning-icon-button { padding: 6px; min-height: 0; min-width: 0; }"
    ".glass-card.planning-card { border-radius: 20px; padding: 16px; }"
    "button.planning-icon-button label { font-size: 22px; }");

void installRules() {
  kPlanningCardRules.install();
}

}  // namespace

Gtk::Box& planningCardPanel(int spacing) {
  installRules();
  auto* panel = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing));
  panel->get_style_context()->add_class("glass-card");
  panel->get_style_context()->add_class("planning-card");
  // The shadow is produced through a callback, with radius 20 to match the 20px border-radius of
  // .planning-card.
  paintShadowUnder(*panel, [] { return glassCardShadow(20); });
  return *panel;
}

Gtk::Label& planningCardLabel(const std::string& text, const char* name, int pixels, Pango::Weight weight,
                              const char* textClass) {
  installRules();
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->set_xalign(0);
  setLabelFont(*label, pixels, weight);
  label->get_style_context()->add_class(textClass);
  return *label;
}

void setPlanningTextClass(Gtk::Label& label, const char* textClass) {
  auto style = label.get_style_context();
  for (const char* known : kTextClasses)
    if (style->has_class(known) && known != std::string(textClass)) style->remove_class(known);
  style->add_class(textClass);
}

Gtk::Button& planningCardIconButton(std::uint32_t codePoint, const std::string& action, const char* name,
                                    const char* textClass) {
  installRules();
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_name(name);
  button->get_style_context()->add_class("icon-button");
  button->get_style_context()->add_class("planning-icon-button");
  button->set_relief(Gtk::RELIEF_NONE);
  // The glyph is a label in the icon font, coloured by textClass like any planning text.
  auto* glyph = Gtk::manage(new Gtk::Label(MaterialIcon::glyph(codePoint)));
  glyph->get_style_context()->add_class("material-icon");
  glyph->get_style_context()->add_class(textClass);
  button->add(*glyph);
  button->set_tooltip_text(action);
  // The button shows only a glyph, so the action text becomes both its tooltip and its accessible
  // name.
  button->get_accessible()->set_name(action);
  return *button;
}

}  // namespace vandrelle
