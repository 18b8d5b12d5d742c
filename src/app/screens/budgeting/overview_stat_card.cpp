/*
 * Builds one average card and recolours it by swapping style classes. The constructor styles the
 * three children and attaches a shared CSS provider to the icon and the value, so only those two
 * can take a tone colour. show moves both from the previous tone's class to the new one, sets the
 * value text and renews the accessible name.
 */
#include "app/screens/budgeting/overview_stat_card.h"

#include <gtkmm/cssprovider.h>

#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr double kRadius = 16;

// The three colours a card may take, as classes of the widget itself.
void addToneRules(Gtk::Widget& widget) {
  // One provider is built on first use and shared by every card; its rules name only classes, so a
  // widget has no tone colour until show adds one.
  static const Glib::RefPtr<Gtk::CssProvider> rules = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(".tone-success { color: @vd_success; } .tone-danger { color: @vd_danger; } "
                             ".tone-primary { color: @vd_primary; }");
    return provider;
  }();
  // One level above application priority, so these colours override other application-priority
  // rules on the same widget.
  widget.get_style_context()->add_provider(rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

OverviewStatCard::OverviewStatCard(const std::string& label, std::uint32_t icon)
    : GlassCard(kRadius, GlassCard::kDefaultPadding, 6), labelText_(label), icon_(icon, 20), label_(label) {
  set_name("stat_card");
  icon_.set_halign(Gtk::ALIGN_START);
  label_.set_name("stat_label");
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  addWidgetCss(label_, "font-size: 11px; font-weight: 500; color: @vd_textSecondary;");
  value_.set_name("stat_value");
  value_.set_xalign(0);
  value_.set_ellipsize(Pango::ELLIPSIZE_END);
  addWidgetCss(value_, "font-size: 18px; font-weight: 800;");
  addToneRules(icon_);
  addToneRules(value_);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_SHRINK);
  pack_start(value_, Gtk::PACK_SHRINK);
}

const char* OverviewStatCard::toneClass(Tone tone) {
  switch (tone) {
    case Tone::success: return "tone-success";
    case Tone::danger: return "tone-danger";
    case Tone::primary: return "tone-primary";
  }
  // Reached only with a Tone value outside the three enumerators.
  return "tone-primary";
}

void OverviewStatCard::show(const std::string& value, Tone tone) {
  for (Gtk::Widget* widget : {static_cast<Gtk::Widget*>(&icon_), static_cast<Gtk::Widget*>(&value_)}) {
    // The removal uses the stored tone_, so tone_ may only change after the loop; on the first
    // call "tone-primary" is removed although it was never added, which GTK ignores.
    widget->get_style_context()->remove_class(toneClass(tone_));
    widget->get_style_context()->add_class(toneClass(tone));
  }
  tone_ = tone;
  value_.set_text(value);
  // The label and the value joined by a space, so a screen reader reads both.
  get_accessible()->set_name(labelText_ + " " + value);
}

}  // namespace vandrelle
