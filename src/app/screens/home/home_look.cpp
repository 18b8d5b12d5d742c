/*
 * Holds the dashboard's CSS in one ScreenRules object and hands out the start-aligned,
 * class-tagged labels the sections build with. The rules are given at static initialisation and
 * reach the screen only when installHomeLook runs.
 */
#include "app/screens/home/home_look.h"

#include "platform/ui/screen_css.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

// Colours come from the theme's @vd_ names rather than fixed values. The .over modifier turns
// budget amounts to the danger colour, and .row raises goal amounts from 10 to 11 px.
const ScreenRules kHomeLookRules(
        ".home-heading { font-size: 18px; font-weight: 700; color: @vd_textPrimary; }"
        ".home-card-heading { font-size: 16px; font-weight: 700; color: @vd_textPrimary; }"
        ".home-date { font-size: 13px; color: @vd_textSecondary; }"
        ".home-budget-name { font-size: 12px; color: @vd_textPrimary; }"
        ".home-budget-amounts { font-size: 11px; color: @vd_textSecondary; }"
        ".home-budget-amounts.over { color: @vd_danger; }"
        ".home-goal-tile { background-color: alpha(@vd_surfaceRaised, 0.5); border-radius: 14px; padding: 10px; }"
        ".home-goal-name { font-size: 13px; font-weight: 600; color: @vd_textPrimary; }"
        ".home-goal-amounts { font-size: 10px; color: @vd_textSecondary; }"
        ".home-goal-amounts.row { font-size: 11px; }"
        ".home-shortcut-title { font-size: 14px; font-weight: 700; color: @vd_textPrimary; }"
        ".home-shortcut-caption { font-size: 12px; color: @vd_textSecondary; }"
        "button.home-see-all { color: @vd_primary; font-weight: 600; padding: 4px 8px; background: none;"
        "  border: none; box-shadow: none; }"
        "button.home-see-all:hover { background-color: alpha(@vd_primary, 0.08); }"
        ".home-welcome-title { font-size: 24px; font-weight: 700; color: @vd_textPrimary; }"
        ".home-welcome-text { font-size: 15px; color: @vd_textSecondary; }"
        ".home-refresh { background-color: @vd_surface; border-radius: 22px; padding: 10px; color: @vd_primary;"
        "  box-shadow: 0 2px 6px alpha(black, 0.25); margin-top: 12px; }");

void installHomeLook() {
  kHomeLookRules.install();
}

// Returns a reference to a managed label, which the container it is packed into frees.
Gtk::Label& homeLabel(const std::string& text, const char* styleClass, bool ellipsize) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(0);
  // Without an ellipsis a long label asks for its full width; with one it can shrink and ends in
  // "…".
  if (ellipsize) label->set_ellipsize(Pango::ELLIPSIZE_END);
  return *label;
}

}  // namespace vandrelle
