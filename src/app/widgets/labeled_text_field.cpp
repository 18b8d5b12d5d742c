/*
 * Builds a vertical box of label, field frame and error label. The frame holds an optional prefix
 * and an overlay around the entry, where end widgets such as the eye button sit. Every refusal
 * goes through showRefusal, which sets the message and the frame's "refused" class. refuse also
 * sets refusedUntilChanged_, so the next edit clears it. amountAboveZeroOrRefuse builds on
 * numberOrRefuse, which reads the text with readNumber.
 */
#include "app/widgets/labeled_text_field.h"

#include "platform/format/number_reading.h"

namespace vandrelle {
namespace {

// showTextHidden draws kVisibilityIcon while the text is hidden and kVisibilityOffIcon while it is
// revealed.
constexpr std::uint32_t kVisibilityIcon = 0xE8F4;
constexpr std::uint32_t kVisibilityOffIcon = 0xE8F5;
constexpr int kEyeIconSize = 20;

}  // namespace

LabeledTextField::LabeledTextField(const std::string& name, const std::string& label, const std::string& text,
                                   Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, kLabelGap),
      labelText_(label),
      options_(std::move(options)),
      label_(label),
      frame_(Gtk::ORIENTATION_HORIZONTAL, 0),
      prefix_(options_.prefix),
      eyeIcon_(kVisibilityIcon, kEyeIconSize) {
  set_name(name);
  label_.set_name(name + "_label");
  label_.get_style_context()->add_class("field-label");
  label_.set_xalign(0);
  label_.set_mnemonic_widget(entry_);
  pack_start(label_, Gtk::PACK_SHRINK);

  frame_.get_style_context()->add_class("form-field");
  prefix_.set_name(name + "_prefix");
  prefix_.get_style_context()->add_class("form-field-prefix");
  if (!options_.prefix.empty()) {
    // The box itself draws the field, so the prefix stands inside it.
    frame_.get_style_context()->add_class("prefixed");
    frame_.pack_start(prefix_, Gtk::PACK_SHRINK);
    // Returning false lets the entry's own focus handling run as well.
    entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
      frame_.get_style_context()->add_class("focused");
      return false;
    });
    entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
      frame_.get_style_context()->remove_class("focused");
      return false;
    });
  }
  entry_.set_name(name + "_entry");
  entry_.get_style_context()->add_class("form-entry");
  entry_.set_text(text);
  entry_.set_hexpand(true);
  entry_.get_accessible()->set_name(label);
  if (options_.numeric) entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  if (options_.email) {
    entry_.set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    entry_.set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
  }
  entry_.signal_activate().connect([this] {
    if (options_.onSubmit) options_.onSubmit();
  });
  // Only a refusal made by refuse() is cleared at the first edit. A message set by setError stays
  // until it is set again.
  entry_.signal_changed().connect([this] {
    if (refusedUntilChanged_) {
      refusedUntilChanged_ = false;
      setError("");
    }
    if (options_.onChanged) options_.onChanged(entry_.get_text());
  });
  entryOverlay_.add(entry_);
  // The password purpose is set after the numeric and e-mail purposes, so it wins if several
  // options are on.
  if (options_.secret) {
    entry_.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    eye_.set_name(name + "_eye");
    eye_.get_style_context()->add_class("icon-button");
    eye_.get_style_context()->add_class("field-eye");
    eye_.add(eyeIcon_);
    // Visible text means it is currently revealed, so a click hides it; hidden text is revealed.
    eye_.signal_clicked().connect([this] { showTextHidden(entry_.get_visibility()); });
    placeInsideEnd(eye_);
    // The field starts with bullets, and the eye button is named with "Show".
    showTextHidden(true);
  }
  frame_.pack_start(entryOverlay_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(frame_, Gtk::PACK_SHRINK);

  error_.set_name(name + "_error");
  error_.get_style_context()->add_class("field-error");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  pack_start(error_, Gtk::PACK_SHRINK);
  // show_all runs before the error is hidden and excluded from show_all. A later show_all on the
  // window therefore leaves the empty error hidden.
  show_all();
  error_.set_no_show_all(true);
  error_.hide();
}

LabeledTextField::~LabeledTextField() {
  // The secret text is emptied here while entry_ still exists, since members are destroyed only
  // after this body.
  if (options_.secret) entry_.set_text("");
}

void LabeledTextField::placeInsideEnd(Gtk::Widget& widget) {
  // The class lets the style sheet keep the text clear of the overlay widget. The 8 px end margin
  // keeps the widget off the field's edge.
  entry_.get_style_context()->add_class("end-decorated-entry");
  widget.set_halign(Gtk::ALIGN_END);
  widget.set_valign(Gtk::ALIGN_CENTER);
  widget.set_margin_end(8);
  entryOverlay_.add_overlay(widget);
}

// An empty message clears the refused state and hides the error label; any other message marks the
// field refused.
void LabeledTextField::setError(const std::string& message) { showRefusal(!message.empty(), message); }

void LabeledTextField::refuse(const std::string& hint) {
  showRefusal(true, hint);
  // The flag is set after showRefusal, so the next changed signal undoes this refusal.
  refusedUntilChanged_ = true;
}

void LabeledTextField::showRefusal(bool refused, const std::string& message) {
  refused_ = refused;
  error_.set_text(message);
  // refuse("") leaves the field marked refused with no message shown.
  error_.set_visible(!message.empty());
  if (refused) {
    frame_.get_style_context()->add_class("refused");
  } else {
    frame_.get_style_context()->remove_class("refused");
  }
}

std::optional<double> LabeledTextField::numberOrRefuse(const std::string& hint) {
  const auto number = readNumber(entry_.get_text().raw());
  // When readNumber gives none, the field is refused with the hint and none is returned; the text
  // stays untouched.
  if (!number) refuse(hint);
  return number;
}

std::optional<double> LabeledTextField::amountAboveZeroOrRefuse() {
  const auto number = numberOrRefuse();
  // Values such as 0 or -3 pass the number check but are refused with kNotAboveZero. A non-number
  // has already been refused by numberOrRefuse with kNotANumber.
  if (!number || *number > 0) return number;
  refuse(kNotAboveZero);
  return std::nullopt;
}

void LabeledTextField::showTextHidden(bool hidden) {
  entry_.set_visibility(!hidden);
  eyeIcon_.set_text(MaterialIcon::glyph(hidden ? kVisibilityIcon : kVisibilityOffIcon));
  // The tooltip and accessible name follow the state, so they always name what the next click will
  // do.
  const std::string action = (hidden ? "Show " : "Hide ") + labelText_;
  eye_.get_accessible()->set_name(action);
  eye_.set_tooltip_text(action);
}

}  // namespace vandrelle
