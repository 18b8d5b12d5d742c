/*
 * Generates a theme's whole GTK style sheet as one string, in a fixed order: thirteen
 * @define-color lines for the palette, eight derived colours, the constant rules, the glass-card
 * rule and, on request, a colour-transition block. The rules name colours only through these
 * defined names, so the same rule text serves both themes and only the definitions ahead of it
 * change. The derived colours are chosen from the palette by contrast with what lies under them:
 * inks for accent texts, labels on accent fills, the field hint and the secondary icon colour.
 */
#include "app/config/app_theme.h"

#include <utility>

#include "app/config/contrast.h"

namespace vandrelle {
namespace {

// Every rule reads the palette through the @vd_<name> colours defined above
// it, so one sheet serves both themes and every frame of a theme change.
// Sizes are in CSS pixels, the units the design gives.
constexpr const char* kRules = R"css(
* { font-family: "Inter"; }
window, .vd-page { background-color: @vd_background; color: @vd_textPrimary; }
scrolledwindow, viewport, stack { background-color: transparent; }
label { color: inherit; }
separator { background-color: @vd_divider; min-height: 1px; }
.material-icon { font-family: "Material Icons"; font-size: 24px; }

button.interactive-glow, button.nav-item {
  background-image: none; background-color: transparent; border: none; box-shadow: none;
  text-shadow: none; -gtk-icon-shadow: none; outline-width: 0; padding: 0; min-height: 0; min-width: 0;
  border-radius: 0;
}
.tile-title { font-size: 15px; font-weight: 600; color: @vd_textPrimary; }
.tile-subtitle { font-size: 13px; color: @vd_textSecondary; }
.chevron { color: @vd_textSecondary; }
/* The captions' 92 % (the design says 60 %) is the least that reads at 4.5:1
   on the page in both themes. */
.settings-section-title, .section-header {
  font-size: 11px; font-weight: 700; letter-spacing: 1.5px; color: alpha(@vd_textSecondary, 0.92);
}
.section-header { font-weight: 800; margin-left: 4px; }

button.primary-button {
  background-image: none; background-color: @vd_primary; border: none; box-shadow: none; text-shadow: none;
  border-radius: 14px; min-height: 52px; padding: 0 16px;
}
button.primary-button label { color: @vd_background; font-weight: 700; font-size: 16px; }
button.primary-button:hover { background-color: shade(@vd_primary, 1.06); }
button.primary-button:disabled { background-color: alpha(@vd_textPrimary, 0.12); }
button.primary-button:disabled label { color: alpha(@vd_textPrimary, 0.38); }
button.primary-button spinner { color: alpha(@vd_textPrimary, 0.6); }

.nav-bar { background-color: @vd_surface; border-top: 1px solid @vd_divider; min-height: 64px; }
.nav-indicator { border-radius: 16px; min-width: 56px; min-height: 32px; }
button.nav-item.selected .nav-indicator { background-color: alpha(@vd_primary, 0.2); }
.nav-item .nav-icon { color: @vd_textSecondary; }
.nav-item .nav-label { font-size: 12px; color: @vd_textSecondary; }
button.nav-item.selected .nav-icon { color: @vd_primary; }
button.nav-item.selected .nav-label { color: @vd_textPrimary; font-weight: 600; }

.bottom-sheet {
  background-color: @vd_surface; border-radius: 32px 32px 0 0; box-shadow: 0 -4px 24px rgba(0,0,0,0.16);
}
.grab-handle { background-color: alpha(@vd_textSecondary, 0.3); min-width: 40px; min-height: 4px; border-radius: 2px; }
.sheet-title { font-size: 20px; font-weight: 700; color: @vd_textPrimary; }
.sheet-subtitle { color: @vd_textSecondary; }

.dialog-card {
  background-color: @vd_surface; border-radius: 20px; padding: 24px; box-shadow: 0 8px 24px rgba(0,0,0,0.24);
}
.dialog-title { font-size: 20px; font-weight: 700; color: @vd_textPrimary; }
.dialog-message { font-size: 14px; color: @vd_textPrimary; }
.dialog-error { font-size: 14px; color: @vd_danger; }
button.dialog-cancel, button.danger-button {
  background-image: none; border: none; box-shadow: none; text-shadow: none; border-radius: 12px;
  padding: 8px 16px; min-height: 24px;
}
button.dialog-cancel { background-color: transparent; }
button.dialog-cancel label { color: @vd_textSecondary; font-weight: 600; }
button.dialog-cancel:hover { background-color: alpha(@vd_textSecondary, 0.08); }
button.danger-button { background-color: @vd_danger; }
button.danger-button label { color: @vd_onDanger; font-weight: 600; }
button.danger-button:hover { background-color: shade(@vd_danger, 1.08); }
button.dialog-confirm {
  background-image: none; background-color: transparent; border: none; box-shadow: none; text-shadow: none;
  border-radius: 12px; padding: 8px 16px; min-height: 24px;
}
button.dialog-confirm label { color: @vd_primary; font-weight: 700; }
button.dialog-confirm:hover { background-color: alpha(@vd_primary, 0.1); }
button.dialog-confirm:disabled label { color: alpha(@vd_primary, 0.4); }
button.dialog-filled {
  background-image: none; background-color: @vd_primary; border: none; box-shadow: none; text-shadow: none;
  border-radius: 12px; padding: 8px 16px; min-height: 24px;
}
button.dialog-filled label { color: @vd_background; font-weight: 700; }
button.dialog-filled:hover { background-color: shade(@vd_primary, 1.08); }
.dialog-title.warning { color: @vd_danger; }
.dialog-message.warning { color: @vd_textSecondary; }
.about-version { font-weight: 700; color: @vd_textPrimary; }
.about-description { color: @vd_textSecondary; }
.tile-title-primary { color: @vd_primary; }
.modal-spinner.danger-spinner { color: @vd_danger; }
combobox.currency-choice button {
  background-image: none; background-color: @vd_surfaceRaised; color: @vd_textPrimary; box-shadow: none;
  text-shadow: none; border: 1px solid @vd_border; border-radius: 10px; padding: 4px 10px; min-height: 24px;
}
combobox.currency-choice button:hover { border-color: @vd_primary; }
combobox.currency-choice arrow { color: @vd_textSecondary; }
switch { background-image: none; background-color: alpha(@vd_textSecondary, 0.25); border-color: @vd_border; }
switch slider { background-image: none; background-color: @vd_surfaceRaised; border-color: @vd_border; }
button.dialog-cancel, button.danger-button, button.dialog-confirm, button.dialog-filled {
  outline-color: alpha(@vd_primary, 0.7); outline-style: solid; outline-width: 2px; outline-offset: 2px;
  -gtk-outline-radius: 14px;
}
button.icon-button {
  background-image: none; background-color: transparent; border: none; box-shadow: none; text-shadow: none;
  border-radius: 20px; padding: 6px; min-width: 0; min-height: 0;
}
button.icon-button label { color: @vd_textPrimary; }
button.icon-button:hover { background-color: alpha(@vd_textPrimary, 0.08); }
button.icon-button:disabled label { color: alpha(@vd_textPrimary, 0.3); }

.file-picker-path { font-weight: 700; color: @vd_textPrimary; }
.file-picker-message { font-size: 14px; color: @vd_textSecondary; }
treeview.view.file-list { background-color: transparent; color: @vd_textPrimary; }
treeview.view.file-list:hover { background-color: alpha(@vd_primary, 0.08); }
treeview.view.file-list:selected { background-color: alpha(@vd_primary, 0.2); color: @vd_textPrimary; }
entry selection { background-color: alpha(@vd_primary, 0.35); color: @vd_textPrimary; }

.modal-scrim { background-color: rgba(0,0,0,0.54); }
.modal-page { background-color: @vd_background; }
.modal-spinner { color: @vd_primary; }
.row-progress-count { color: #F4F4F4; font-size: 14px; font-feature-settings: "tnum"; }

.snack-bar { background-color: #323232; padding: 14px 16px; }
.snack-bar label { color: #F4F4F4; font-size: 14px; }
.snack-bar.floating { margin: 16px; border-radius: 12px; box-shadow: 0 4px 12px rgba(0,0,0,0.24); }
.snack-bar.tone-done { background-color: @vd_primary; }
.snack-bar.tone-nothing-to-do { background-color: @vd_secondary; }
.snack-bar.tone-failed { background-color: @vd_danger; }
.snack-bar.tone-done label, .snack-bar.tone-nothing-to-do label, .snack-bar.tone-failed label { color: @vd_background; }

.app-bar { background-color: transparent; }
.app-bar-title { font-size: 22px; font-weight: 700; color: @vd_textPrimary; }
button.fab {
  background-image: none; background-color: @vd_primary; color: @vd_background; border: none; border-radius: 16px;
  min-width: 56px; min-height: 56px; box-shadow: none;
}
button.fab label { color: @vd_background; }

.page-padding { padding: 24px 20px; }
.page-title { font-size: 22px; font-weight: 800; color: @vd_textPrimary; }
.more-title { font-size: 26px; font-weight: 800; color: @vd_textPrimary; }
.bank-link-title { font-size: 22px; font-weight: 800; color: @vd_textPrimary; }
.available-soon { font-size: 18px; font-weight: 700; color: @vd_textPrimary; }
button.icon-button {
  background-image: none; background-color: transparent; border: none; box-shadow: none; text-shadow: none;
  border-radius: 20px; padding: 6px; min-height: 0; min-width: 0; color: @vd_textPrimary;
}
button.icon-button:hover { background-color: alpha(@vd_primary, 0.08); }
button.nav-item:not(.selected):hover .nav-indicator { background-color: alpha(@vd_primary, 0.08); }
/* Focus rings show only once the keyboard is used (GTK draws outlines then). */
button.icon-button, button.interactive-glow, button.nav-item, button.primary-button {
  outline-color: alpha(@vd_primary, 0.7); outline-style: solid; outline-width: 2px;
}
button.icon-button { outline-offset: -2px; -gtk-outline-radius: 20px; }
button.interactive-glow { outline-offset: 1px; -gtk-outline-radius: 18px; }
button.nav-item { outline-offset: -6px; -gtk-outline-radius: 16px; }
button.primary-button { outline-offset: 2px; -gtk-outline-radius: 16px; }
.lock-icon { color: @vd_primary; }
.lock-title { font-size: 24px; font-weight: 700; color: @vd_textPrimary; }
.lock-failure { color: @vd_danger; font-size: 14px; }
.lock-spinner { color: @vd_primary; }

entry {
  background-image: none; background-color: @vd_surfaceRaised; color: @vd_textPrimary; box-shadow: none;
  border: 1px solid @vd_border; border-radius: 14px; padding: 12px; min-height: 26px;
}
entry:focus { border: 2px solid @vd_primary; padding: 11px; }
.field-label { color: @vd_textSecondary; }
.auth-logo { background-image: linear-gradient(135deg, @vd_primary, @vd_secondary); border-radius: 24px; }
.auth-logo label { color: #FFFFFF; }
.auth-title { font-size: 32px; font-weight: 800; color: @vd_textPrimary; }
.auth-error-box { background-color: alpha(@vd_danger, 0.12); border: 1px solid alpha(@vd_danger, 0.4);
                  border-radius: 12px; padding: 16px; }
.auth-error-box label { color: @vd_danger; font-weight: 600; }
.mfa-success-box label.auth-message, .auth-error-box label.auth-message { font-size: 14px; }
.field-error { color: @vd_danger; font-size: 12px; margin-left: 12px; }
.form-field.refused entry { border-color: @vd_danger; }
entry.end-decorated-entry { padding-right: 48px; }
entry.end-decorated-entry:focus { padding-right: 47px; }
button.field-eye label { color: @vd_textSecondary; }
switch:checked { background-image: none; background-color: @vd_primary; border-color: @vd_primary; }

/* Page widgets: sections, the currency field and picker, transaction rows. */
.async-error { color: @vd_textPrimary; }
.async-section spinner { color: @vd_primary; }
/* Every field box is 52 px high (26 + 2 x 12 + 2 x 1 for an entry), so fields side by side line up. */
button.currency-field {
  background-image: none; background-color: @vd_surfaceRaised; box-shadow: none; text-shadow: none;
  border: 1px solid @vd_border; border-radius: 14px; padding: 0 12px;
  outline-color: alpha(@vd_primary, 0.7); outline-style: solid; outline-width: 2px; -gtk-outline-radius: 14px;
}
button.currency-field:focus { border: 2px solid @vd_primary; padding: 0 11px; }
.currency-field-text { font-size: 16px; color: @vd_textPrimary; }
.currency-field-arrow { color: @vd_textSecondary; }
.currency-picker { padding: 24px; }
.picker-title { font-size: 18px; font-weight: 700; color: @vd_textPrimary; }
.picker-caption { font-size: 12px; font-weight: 700; color: @vd_textSecondary; }
.currency-row { padding: 6px 4px; }
.currency-row-flag { font-size: 24px; }
.currency-row-text { font-size: 15px; color: @vd_textPrimary; }
button.star-button label { color: @vd_primary; }
.currency-tick { color: @vd_success; }
.tile-description { font-size: 14px; font-weight: 600; color: @vd_textPrimary; }
.tile-date { font-size: 12px; color: @vd_textSecondary; }
.tile-amount { font-size: 15px; font-weight: 700; }
.tile-amount.income { color: @vd_success; }
.tile-amount.expense { color: @vd_textPrimary; }
button.transaction-tile { -gtk-outline-radius: 14px; outline-offset: -2px; }
/* Form widgets: segments, labelled fields, drop-downs, the date picker. */
button.segment {
  background-image: none; background-color: @vd_surfaceRaised; box-shadow: none; text-shadow: none;
  border: 1px solid alpha(@vd_textSecondary, 0.2); border-radius: 12px; min-height: 44px;
  padding-top: 3px; padding-bottom: 3px; /* 52 px in all, as high as a field box beside it */
  outline-color: alpha(@vd_primary, 0.7); outline-style: solid; outline-width: 2px; outline-offset: 2px;
}
button.segment label { color: @vd_textPrimary; font-weight: 500; }
button.segment.selected { border-color: transparent; }
button.segment.selected label { color: @vd_onPrimary; font-weight: 800; }
button.segment.segment-danger.selected label { color: @vd_onDanger; }
button.segment.segment-success.selected label { color: @vd_onSuccess; }
button.segment.segment-danger { background-color: @vd_danger; }
button.segment.segment-success { background-color: @vd_success; }
button.segment.segment-primary { background-color: @vd_primary; }
.form-field-prefix { color: @vd_textSecondary; font-size: 16px; margin-right: 4px; }
/* A prefixed field: the box draws fill and border round the prefix and the entry inside it. */
.form-field.prefixed {
  background-color: @vd_surfaceRaised; border: 1px solid @vd_border; border-radius: 14px; padding-left: 12px;
}
.form-field.prefixed.focused { border: 2px solid @vd_primary; padding-left: 11px; }
.form-field.prefixed.refused { border-color: @vd_danger; }
.form-field.prefixed entry, .form-field.prefixed entry:focus {
  border: none; background-color: transparent; border-radius: 0 14px 14px 0; padding: 12px 12px 12px 0;
}
.form-field.prefixed.focused entry { padding: 11px 11px 11px 0; }
combobox.form-drop-down button {
  background-image: none; background-color: @vd_surfaceRaised; color: @vd_textPrimary; box-shadow: none;
  text-shadow: none; border: 1px solid @vd_border; border-radius: 14px; padding: 10px 12px; min-height: 30px;
}
combobox.form-drop-down button:focus { border: 2px solid @vd_primary; padding: 9px 11px; }
button.date-row {
  background-image: none; background-color: transparent; box-shadow: none; text-shadow: none; border: none;
  border-bottom: 1px solid alpha(#9E9E9E, 0.5); border-radius: 0; padding: 12px 0;
  outline-color: alpha(@vd_primary, 0.7); outline-style: solid; outline-width: 2px;
}
button.date-row label { color: @vd_textPrimary; font-size: 16px; }
.date-row-icon { color: @vd_primary; }
.debt-note { color: #9E9E9E; font-size: 12px; }
button.text-danger-button {
  background-image: none; background-color: transparent; border: none; box-shadow: none; text-shadow: none;
  border-radius: 14px; min-height: 44px;
}
button.text-danger-button label { color: @vd_inkDanger; font-weight: 600; }
button.text-danger-button:hover { background-color: alpha(@vd_danger, 0.08); }
.text-danger-icon { color: @vd_inkDanger; }
/* Menus, drop-down lists and popovers: the raised surface and the palette's texts. */
window.popup { background-color: @vd_surfaceRaised; }
menu, .menu, .context-menu {
  margin: 0; padding: 6px 0; background-image: none; background-color: @vd_surfaceRaised; color: @vd_textPrimary;
  border: 1px solid @vd_border; border-radius: 0; box-shadow: none;
}
menu menuitem {
  background-image: none; background-color: transparent; color: @vd_textPrimary; text-shadow: none;
  padding: 8px 14px; min-height: 20px;
}
menu menuitem label { color: inherit; }
menu menuitem:hover { background-color: alpha(@vd_primary, 0.14); color: @vd_textPrimary; }
menu menuitem:disabled { color: alpha(@vd_textPrimary, 0.38); }
menu menuitem arrow, menu menuitem check, menu menuitem radio { color: @vd_textSecondary; }
menu > arrow {
  background-image: none; background-color: @vd_surfaceRaised; color: @vd_textSecondary; border: none;
  min-height: 16px;
}
menu separator { background-color: @vd_divider; margin: 4px 0; }
popover, popover.background {
  background-image: none; background-color: @vd_surfaceRaised; color: @vd_textPrimary;
  border: 1px solid @vd_border; border-radius: 14px; box-shadow: 0 4px 12px rgba(0,0,0,0.2);
}
popover label { color: @vd_textPrimary; }
popover modelbutton:hover, popover button.flat:hover { background-color: alpha(@vd_primary, 0.14); }
calendar.date-picker-calendar {
  background-color: @vd_surface; color: @vd_textPrimary; border: none; padding: 4px;
}
calendar.date-picker-calendar:selected { background-color: @vd_primary; color: @vd_background; border-radius: 16px; }
calendar.date-picker-calendar.header { color: @vd_textPrimary; }
/* The neighbouring months' days, which GTK marks indeterminate. */
calendar.date-picker-calendar:indeterminate { color: alpha(@vd_textSecondary, 0.6); }
)css";

// The * selector reaches every widget, so when a new sheet replaces the old one, background, text
// and border colours fade over 200 ms instead of switching at once; sizes and all other properties
// still change at once.
constexpr const char* kColourTransitions = R"css(
* { transition: background-color 200ms ease-in-out, color 200ms ease-in-out, border-color 200ms ease-in-out; }
)css";

// Texts in an accent colour on a card (`surface`) or on the accent's own
// light tint (a badge, a chosen chip) read in its ink: the accent itself
// where it stands out by this much, else drawn towards `textPrimary` just
// far enough. Set above 4.5:1, since small text never lights a whole pixel
// in the full colour.
constexpr double kInkContrast = 4.8;

// Fits the ink in two passes, both pulling towards textPrimary with the same 4.8:1 target. The
// first pass fits it against the tint, which is what a badge or chosen chip shows. The second pass
// checks that result against surface itself. An accent that already clears both targets comes back
// as it was.
Color inkOf(Color accent, const AppThemeColors& colors) {
  // The accent at 20 % opacity is flattened onto surface, giving the opaque colour that the first
  // pass measures against.
  const Color tint = composite(accent.withOpacity(0.2), colors.surface);
  // The nesting order matters: the outer call starts from the ink already fitted to the tint, so
  // the result lies at least as far towards textPrimary as the tint demands.
  return edgeStandingOut(edgeStandingOut(accent, tint, colors.textPrimary, kInkContrast), colors.surface,
                         colors.textPrimary, kInkContrast);
}

// Labels on an accent's fill: white or the page's `background`, whichever
// stands out more (white fails on the dark theme's light accents).
Color onFillOf(Color fill, const AppThemeColors& colors) {
  // White is the first candidate; because the test below uses >=, a tie goes to white.
  const Color white = Color::fromRgb(0xFFFFFF);
  // Example by the WCAG ratio: on the dark palette's primary #D4A373, white reaches about 2.3:1
  // and background #1E1A16 about 7.6:1, so vd_onPrimary becomes background. On the light palette's
  // primary #8B5A2B, white reaches about 5.8:1, slightly more than the light background, so it
  // stays white.
  return contrastRatio(white, fill) >= contrastRatio(colors.background, fill) ? white : colors.background;
}

// Builds the @define-color lines the sheet needs beyond the thirteen palette names:
// vd_iconSecondary, placeholder_text_color, and a vd_ink and a vd_on colour for each of Primary,
// Success and Danger, eight lines in all. Each line ends with a semicolon and a newline, so the
// lines can be joined directly ahead of the rules.
std::string inkColours(const AppThemeColors& colors) {
  // Icons in the second accent, on a card: 3:1 is what an icon needs.
  std::string sheet = "@define-color vd_iconSecondary " +
                      edgeStandingOut(colors.secondary, colors.surface, colors.textPrimary).css() + ";\n";
  // A field's hint (GTK looks this colour up by name): `textSecondary` at
  // half opacity on the field's fill, drawn as much more opaque as reading
  // it needs.
  sheet += "@define-color placeholder_text_color " +
           edgeStandingOut(colors.textSecondary.withAlpha(128), colors.surfaceRaised, colors.textPrimary,
                           kInkContrast)
               .css() +
           ";\n";
  // Each pair carries the suffix both names share and the palette colour it stands for, so
  // "Danger" with colors.danger yields vd_inkDanger and vd_onDanger.
  for (const auto& [name, colour] : {std::pair{"Primary", colors.primary}, std::pair{"Success", colors.success},
                                     std::pair{"Danger", colors.danger}}) {
    // The ink is the colour for text drawn in the accent on surface or on the accent's tint; the
    // danger text button and its icon read vd_inkDanger.
    sheet += std::string("@define-color vd_ink") + name + " " + inkOf(colour, colors).css() + ";\n";
    // The on colour is for labels on a fill of the accent; kRules reads vd_onPrimary, vd_onSuccess
    // and vd_onDanger for selected segments and the danger button.
    sheet += std::string("@define-color vd_on") + name + " " + onFillOf(colour, colors).css() + ";\n";
  }
  // The string ends with a newline, and kRules begins with one, so no rule is joined onto a define
  // line.
  return sheet;
}

}  // namespace

// Builds the sheet from scratch on every call, with no cache. Every colour the rules name is
// defined before the rules, and the fixed text follows, so two themes differ only in their define
// lines.
std::string AppTheme::styleSheet(const ThemeData& theme, bool colourTransitions) {
  // of() falls back to the constant palette of the theme's brightness when the theme carries no
  // palette, so every name below is always defined.
  const auto& colors = of(theme);
  std::string sheet;
  // One line per palette colour, in namedColors order. For example, the entry "textSecondary"
  // gives @define-color vd_textSecondary followed by that colour's CSS value; there are thirteen
  // such lines.
  for (const auto& [name, colour] : AppThemeColors::namedColors())
    sheet += std::string("@define-color vd_") + name + " " + (colors.*colour).css() + ";\n";
  // The derived colours follow the palette lines and come before kRules, which refers to both sets
  // by name.
  sheet += inkColours(colors);
  // kRules is constant text; it reads the palette only through the names defined above, which is
  // why one constexpr string can serve every theme.
  sheet += kRules;
  // The glass card's shadow is painted from a kept mask (widgets/card_shadow.h).
  BoxDecoration card = glassCard(theme);
  // With a clear shadow colour, css() writes box-shadow: none, so CSS draws no shadow under the
  // card; only the card's fill, border and radius come from the sheet.
  card.shadow = BoxShadow{Color{0, 0, 0, 0}};
  // With the default radius of 20, this rule sets surface at alpha 200 as the background, border:
  // 1px solid in the border colour, border-radius: 20px and box-shadow: none. px() truncates each
  // size to an integer before adding px.
  sheet += ".glass-card { " + card.css() + " }\n";
  // Appended after every rule so the transition reaches all of them; without the flag the sheet
  // has no transitions and colours switch at once.
  if (colourTransitions) sheet += kColourTransitions;
  // Nothing is kept between calls, so each call recomputes the derived inks as well as rebuilding
  // the text.
  return sheet;
}

}  // namespace vandrelle
