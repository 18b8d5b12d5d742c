/*
 * Builds the centred welcome column once: an icon, a title, a line of text and a button that moves
 * the shell to the net-worth page through showPageIndex. Nothing here watches state; the widgets
 * are fixed at construction.
 */
#include "app/screens/home/empty_state_tutorial.h"

#include "app/shell/page_index.h"
#include "app/screens/home/home_look.h"
#include "app/widgets/outlined_material_icon.h"
#include "app/widgets/primary_button.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kPiggyBankIcon = 0xE2EB;

}  // namespace

EmptyStateTutorial::EmptyStateTutorial(const ScreenContext& context) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("empty_state_tutorial");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_margin_start(24);
  set_margin_end(24);

  auto* icon = Gtk::manage(new OutlinedMaterialIcon(kPiggyBankIcon, 80));
  icon->set_name("welcome_icon");
  addWidgetCss(*icon, "color: @vd_primary;");
  auto& title = homeLabel("Welcome to Vandrelle!", "home-welcome-title");
  auto& text = homeLabel("Start by adding an account to track your wealth.", "home-welcome-text");
  // Both labels wrap at about 36 characters and centre each line, so the text stays a narrow block
  // in the middle.
  for (Gtk::Label* label : {&title, &text}) {
    label->set_xalign(0.5);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_line_wrap(true);
    label->set_max_width_chars(36);
  }
  ProviderContainer& container = context.container();
  // The lambda holds a reference to the context's container, not to the context, so only the
  // container has to outlive the button.
  auto* add = Gtk::manage(new PrimaryButton([&container] { showPageIndex(container, page_index::kNetWorth); },
                                            "Add Account"));
  add->set_name("add_account_button");
  add->set_margin_top(16);
  pack_start(*icon, Gtk::PACK_SHRINK);
  pack_start(title, Gtk::PACK_SHRINK);
  pack_start(text, Gtk::PACK_SHRINK);
  pack_start(*add, Gtk::PACK_SHRINK);
}

}  // namespace vandrelle
