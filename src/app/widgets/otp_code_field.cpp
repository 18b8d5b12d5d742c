/*
 * Sets up the code entry's length limit, look, input hint and accessible name, and runs the done
 * callback when Enter activates it.
 */
#include "app/widgets/otp_code_field.h"

#include "platform/ui/widget_css.h"

namespace vandrelle {

OtpCodeField::OtpCodeField(std::function<void()> onDone) : onDone_(std::move(onDone)) {
  set_max_length(kMaxCharacters);
  set_width_chars(kMaxCharacters);
  set_placeholder_text("000000");
  set_alignment(0.5);
  set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  get_accessible()->set_name("Verification code");
  get_style_context()->add_class("otp-code-field");
  addWidgetCss(*this, "font-size: 28px; font-weight: 700; letter-spacing: 8px;");
  // An empty callback makes Enter do nothing.
  signal_activate().connect([this] {
    if (onDone_) onDone_();
  });
}

OtpCodeField::~OtpCodeField() { set_text(""); }

}  // namespace vandrelle
