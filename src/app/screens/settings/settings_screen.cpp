#include "app/screens/settings/settings_screen.h"

#include <gtkmm/box.h>

#include "app/shell/page_index.h"
#include "app/screen_context.h"
#include "app/screens/settings/cloud_sync_section.h"
#include "app/screens/settings/settings_appearance_section.h"
#include "app/screens/settings/settings_general_section.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/page_header.h"
#include "app/widgets/settings_tile.h"

namespace vandrelle {
namespace {

// Each caption keeps its own space above it, so the blocks need no more
// between them than the rows of a block: every caption then has one gap
// above it, wherever its block begins.
constexpr int kSettingsBlockGap = SettingsTile::kSectionRowGap;

}  // namespace

SettingsScreen::SettingsScreen(const ScreenContext& context) {
  set_name("settings_screen");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  get_style_context()->add_class("vd-page");

  ProviderContainer& container = context.container();
  header_.set_name("settings_header");
  header_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  header_.set_transition_duration(kHeaderFadeMs);
  header_.add(*Gtk::manage(
      new PageHeader("Settings", "page-title", [&container] { showPageIndex(container, page_index::kMore); })));
  // The fade starts once the page is on screen.
  header_.signal_map().connect([this] { header_.set_reveal_child(true); });

  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kSettingsBlockGap));
  content->get_style_context()->add_class("page-padding");
  content->pack_start(header_, Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::manage(new GeneralSettingsSection(context)), Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::manage(new CloudSyncSection(context)), Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::manage(new AppearanceSecuritySection(context)), Gtk::PACK_SHRINK);

  auto* frame = Gtk::manage(new MaxWidthFrame(kMaxWidth));
  frame->set_name("settings_content");
  frame->set_valign(Gtk::ALIGN_START);
  frame->add(*content);
  add(*frame);
  show_all();
}

}  // namespace vandrelle
