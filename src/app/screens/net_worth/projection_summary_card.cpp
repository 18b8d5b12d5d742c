/*
 * Shows the projection summary's two figures side by side on a glass card. The constructor builds
 * the two halves once, and setSummary only rewrites the text of the two value labels.
 */
#include "app/screens/net_worth/projection_summary_card.h"

#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/label_font.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr double kCornerRadius = 16;

}  // namespace

ProjectionSummaryCard::ProjectionSummaryCard() : GlassCard(kCornerRadius) {
  set_name("projection_summary");
  // Equal widths for both halves, whatever the length of their captions.
  halves_.set_homogeneous(true);
  halves_.pack_start(half("Projected Portfolio at Retirement", retirementValue_, "retirement_value", "@vd_success"),
                     Gtk::PACK_EXPAND_WIDGET);
  halves_.pack_start(half("Annual withdrawal amount", annualWithdrawal_, "annual_withdrawal", "@vd_primary"),
                     Gtk::PACK_EXPAND_WIDGET);
  pack_start(halves_, Gtk::PACK_SHRINK);
  show_all();
}

Gtk::Box& ProjectionSummaryCard::half(const char* caption, Gtk::Label& value, const char* valueName,
                                      const char* colour) {
  // Gtk::manage hands the box and caption to the container they are packed into. The value label
  // is a member, so the box refers to it without owning it.
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  auto* captionLabel = Gtk::manage(new Gtk::Label(caption));
  captionLabel->set_xalign(0);
  captionLabel->set_line_wrap(true);
  setLabelFont(*captionLabel, 11);
  addWidgetCss(*captionLabel, "color: @vd_textSecondary;");
  value.set_name(valueName);
  value.set_xalign(0);
  // With the half expanding and the text ellipsized, a long amount is cut off rather than widening
  // its half.
  value.set_ellipsize(Pango::ELLIPSIZE_END);
  setLabelFont(value, 18, Pango::WEIGHT_ULTRABOLD);
  // The colour is pasted into the CSS as given, so it must be a valid CSS colour or named colour
  // such as "@vd_success".
  addWidgetCss(value, std::string("color: ") + colour + ";");
  box->pack_start(*captionLabel, Gtk::PACK_SHRINK);
  box->pack_start(value, Gtk::PACK_SHRINK);
  return *box;
}

void ProjectionSummaryCard::setSummary(const projections::ProjectionSummary& summary, const std::string& symbol) {
  retirementValue_.set_text(amountText(symbol, summary.finalRealValue));
  // The withdrawal gets "/yr" after the formatted amount; the retirement value has no suffix.
  annualWithdrawal_.set_text(amountText(symbol, summary.annualWithdrawal) + "/yr");
}

}  // namespace vandrelle
