/*
 * Holds the second-factor pages' stylesheet as one ScreenRules value, plus a helper that gives a
 * label its name, style class, wrapping and alignment. installMfaLook only forwards to that
 * value's install.
 */
#include "app/screens/auth/mfa_look.h"

#include "platform/ui/screen_css.h"

namespace vandrelle {

const ScreenRules kMfaLookRules(R"css(
.mfa-icon { color: @vd_primary; }
.mfa-title { font-size: 24px; font-weight: 700; color: @vd_textPrimary; }
.mfa-text { font-size: 15px; color: @vd_textSecondary; }
.mfa-error { font-size: 14px; color: @vd_danger; }
.mfa-error-icon { color: @vd_danger; }
.mfa-success-box { background-color: alpha(@vd_success, 0.12); border: 1px solid alpha(@vd_success, 0.4);
                   border-radius: 12px; padding: 16px; }
.mfa-success-box label { color: @vd_success; font-weight: 600; }
.mfa-empty-icon { color: alpha(@vd_textSecondary, 0.6); }
.mfa-empty-title { font-size: 18px; font-weight: 700; color: @vd_textPrimary; }
.factor-icon { color: @vd_primary; }
.factor-name { font-size: 16px; font-weight: 600; color: @vd_textPrimary; }
.factor-line { font-size: 13px; color: @vd_textSecondary; }
.factor-status-active { color: @vd_success; font-weight: 600; }
.factor-status-unverified { color: @vd_textSecondary; }
button.factor-delete label { color: @vd_danger; }
button.factor-delete:hover { background-color: alpha(@vd_danger, 0.1); }
#mfa_settings_screen button.fab label { font-weight: 700; }
)css");

void installMfaLook() {
  kMfaLookRules.install();
}

Gtk::Label& styleMfaLabel(Gtk::Label& label, const char* name, const char* styleClass, MfaTextAlign align) {
  label.set_name(name);
  label.get_style_context()->add_class(styleClass);
  label.set_line_wrap(true);
  // set_justify only places wrapped lines relative to each other. xalign places the text within
  // the label's width. Both are set so short and wrapped text line up the same way, centred (0.5)
  // or from the start (0.0).
  const bool centred = align == MfaTextAlign::centre;
  label.set_justify(centred ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
  label.set_xalign(centred ? 0.5F : 0.0F);
  return label;
}

}  // namespace vandrelle
