/*
 * Makes a tab bar from a segmented choice, with one segment per label, inside a frame that caps
 * the width at kMaxWidth. stylePills gives each segment and its label the shared pill rules, and
 * the constructor then adds the box look and the vertical margins.
 */
#include "app/widgets/pill_tab_bar.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

std::vector<SegmentedChoice::Segment> pillSegments(const std::vector<std::string>& labels) {
  std::vector<SegmentedChoice::Segment> all;
  // Only the label is set; the other Segment fields keep their defaults.
  for (const auto& label : labels) all.push_back({.label = label});
  return all;
}

// Above the app's style sheet, so the pills keep their look over the plain
// segment rules and follow theme changes as those do.
void stylePills(SegmentedChoice& choice, std::size_t count) {
  // Built once, on the first call, and shared by every tab bar; the same provider object is added
  // to each widget's style context.
  static const Glib::RefPtr<Gtk::CssProvider> rules = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(
        "button.segment { min-height: 36px; border-radius: 10px; padding: 0 2px; }"
        "button.segment:not(.selected) { background-color: transparent; border-color: transparent; }"
        "button.segment label { font-size: 13px; font-weight: 600; }"
        "button.segment:not(.selected) label { color: @vd_textSecondary; }"
        "button.segment.selected label { color: @vd_background; font-weight: 600; }");
    return provider;
  }();
  for (std::size_t i = 0; i < count; ++i) {
    auto& pill = choice.segment(i);
    // Priority one above application, so these rules win over the app style sheet's segment rules.
    // A provider added to a style context applies to that widget only, not to its children, so the
    // label gets the provider too.
    pill.get_style_context()->add_provider(rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (auto* label = dynamic_cast<Gtk::Label*>(pill.get_child())) {
      label->get_style_context()->add_provider(rules, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
    }
  }
}

}  // namespace

PillTabBar::PillTabBar(const std::string& name, const std::vector<std::string>& labels, std::size_t selected,
                       std::function<void(std::size_t)> onSelected)
    : MaxWidthFrame(kMaxWidth), choice_(name, pillSegments(labels), selected, std::move(onSelected)) {
  choice_.set_homogeneous(true);
  choice_.set_spacing(2);
  stylePills(choice_, labels.size());
  addWidgetCss(choice_, "background-color: @vd_surfaceRaised; border-radius: 14px; padding: 3px;");
  add(choice_);
  set_margin_top(24);
  set_margin_bottom(24);
}

}  // namespace vandrelle
