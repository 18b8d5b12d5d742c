/*
 * Builds a title that fades in through a crossfading revealer when the block is first mapped,
 * above a wrapping subtitle whose widget name the caller chooses.
 */
#include "app/widgets/page_title_block.h"

#include "platform/ui/widget_css.h"

namespace vandrelle {

PageTitleBlock::PageTitleBlock(const std::string& title, const std::string& subtitle,
                               const std::string& subtitleName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), title_(title), subtitle_(subtitle) {
  title_.set_name("page_title");
  title_.set_xalign(0);
  addWidgetCss(title_, "font-size: 26px; font-weight: 800; color: @vd_textPrimary;");
  fade_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  fade_.set_transition_duration(kFadeMs);
  // The revealer starts with its child hidden, and the reveal set on map is what plays the fade;
  // setting it before the page is on screen would let the fade run unseen.
  fade_.add(title_);
  // The fade starts once the page is on screen.
  fade_.signal_map().connect([this] { fade_.set_reveal_child(true); });

  subtitle_.set_name(subtitleName);
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  addWidgetCss(subtitle_, "font-size: 14px; color: @vd_textSecondary;");
  pack_start(fade_, Gtk::PACK_SHRINK);
  pack_start(subtitle_, Gtk::PACK_SHRINK);
}

}  // namespace vandrelle
