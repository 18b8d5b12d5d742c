#include "app/screens/net_worth/assumption_slider_row.h"

#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>

#include <cmath>

#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

constexpr int kPageSteps = 10;
constexpr double kSamePosition = 1e-9;  // of the track's length

const ScreenRules kAssumptionRowRules(
    ".assumption-label { font-size: 13px; color: @vd_textPrimary; }"
    "button.assumption-value { background-image: none; background-color: transparent; border: none;"
    "  box-shadow: none; text-shadow: none; padding: 2px 4px; min-height: 0; border-radius: 6px; }"
    "button.assumption-value:hover { background-color: alpha(@vd_primary, 0.1); }"
    "button.assumption-value label { color: @vd_primary; font-size: 13px; font-weight: 700; }"
    "button.segment.assumption-segment { min-height: 28px; min-width: 64px; padding: 0 10px;"
    "  border-radius: 8px; }"
    "button.segment.assumption-segment.selected label { color: @vd_background; }"
    "scale.assumption-slider trough { min-height: 4px; border: none; background-image: none;"
    "  background-color: alpha(@vd_primary, 0.24); border-radius: 2px; }"
    "scale.assumption-slider highlight { min-height: 4px; border: none; background-image: none;"
    "  background-color: @vd_primary; border-radius: 2px; }"
    "scale.assumption-slider slider { min-width: 16px; min-height: 16px; margin: -7px; border-radius: 8px;"
    "  border: none; box-shadow: none; background-image: none; background-color: @vd_primary; }");

// The rows' value buttons and sliders, and the smaller segments of the
// withdrawal type beside them: one rule set on the screen, installed at
// start.
void styleAssumptionRows() {
  kAssumptionRowRules.install();
}

}  // namespace

AssumptionSliderRow::AssumptionSliderRow(const projections::AssumptionRow& row,
                                         std::function<void(double position)> onSlid,
                                         std::function<void()> onValuePressed)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  styleAssumptionRows();
  const std::string key = row.key;
  set_name(key + "_row");
  label_.set_name(key + "_label");
  label_.set_text(row.label);
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.get_style_context()->add_class("assumption-label");
  valueButton_.set_name(key + "_value");
  valueButton_.get_style_context()->add_class("assumption-value");
  valueButton_.add(valueLabel_);
  valueButton_.get_accessible()->set_description(row.dialogTitle);
  valueButton_.signal_clicked().connect(std::move(onValuePressed));
  top_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  top_.pack_end(valueButton_, Gtk::PACK_SHRINK);
  pack_start(top_, Gtk::PACK_SHRINK);

  slider_.set_name(key + "_slider");
  slider_.get_style_context()->add_class("assumption-slider");
  slider_.set_draw_value(false);
  slider_.set_range(row.sliderMin, row.sliderMax);
  slider_.set_increments(row.sliderStep, row.sliderStep * kPageSteps);
  slider_.get_accessible()->set_name(row.label);
  slid_ = slider_.signal_value_changed().connect([this, onSlid = std::move(onSlid)] { onSlid(slider_.get_value()); });
  pack_start(slider_, Gtk::PACK_SHRINK);
  show_all();
}

void AssumptionSliderRow::showValue(const std::string& valueText, double position) {
  // An unchanged text is left alone: a new one lays the label out again, and
  // one slider step changes only its own row.
  if (valueLabel_.get_text() != valueText) {
    valueLabel_.set_markup("<u>" + Glib::Markup::escape_text(valueText) + "</u>");
    valueButton_.get_accessible()->set_name(valueText);
  }
  // A position the slider holds already is left alone: a drag's own value,
  // moved back and forth by the scale's rounding, would otherwise come back
  // as a move of its own once the handler is unblocked.
  auto adjustment = slider_.get_adjustment();
  const double tolerance = kSamePosition * (adjustment->get_upper() - adjustment->get_lower());
  if (std::abs(slider_.get_value() - position) <= tolerance) return;
  slid_.block();
  slider_.set_value(position);
  slid_.unblock();
}

}  // namespace vandrelle
