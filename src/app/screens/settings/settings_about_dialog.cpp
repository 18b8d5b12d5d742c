/*
 * Builds the about dialog's card and presents it through the modal host as a dialog that answers a
 * bool. showAboutDialog hands the host a builder; the host calls buildAboutDialog with the answer
 * handle, and the builder stacks aboutTitleRow, the version and description labels and a Close
 * button. Whatever answer arrives, present or empty, is discarded, so the returned task only marks
 * that the dialog has closed.
 */
#include "app/screens/settings/settings_about_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/widgets/dialog_parts.h"
#include "app/widgets/icon_badge.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {


// Badge and title are both centred vertically, so the icon lines up with the title text whatever
// their heights; the title takes the remaining width.
Gtk::Widget& aboutTitleRow() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* badge = Gtk::manage(new IconBadge(MaterialIcon::kSavings, std::nullopt));
  badge->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*badge, Gtk::PACK_SHRINK);
  Gtk::Label& title = dialogLabel(about_texts::kTitle, "about_title", "dialog-title");
  title.set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(title, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

Gtk::Widget* buildAboutDialog(const ModalAnswer<bool>& answer) {
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  card->set_name("about_dialog");
  card->get_style_context()->add_class("dialog-card");
  card->set_size_request(320, -1);
  card->set_margin_start(24);
  card->set_margin_end(24);
  card->pack_start(aboutTitleRow(), Gtk::PACK_SHRINK);
  card->pack_start(dialogLabel(about_texts::kVersion, "about_version", "about-version"), Gtk::PACK_SHRINK);
  card->pack_start(dialogLabel(about_texts::kDescription, "about_description", "about-description"),
                   Gtk::PACK_SHRINK);

  auto* close = Gtk::manage(new Gtk::Button("Close"));
  close->set_name("about_close");
  close->get_style_context()->add_class("dialog-confirm");
  close->get_accessible()->set_name("Close");
  close->set_halign(Gtk::ALIGN_END);
  close->set_margin_top(8);
  // Close is the only widget that answers, and it always gives true; showAboutDialog ignores the
  // value.
  close->signal_clicked().connect([answer] { answer.give(true); });
  // Focus is requested once the card is mapped rather than at build time, when the button is not
  // yet in a window; from then on Enter activates Close.
  close->signal_map().connect([close] { close->grab_focus(); });
  card->pack_start(*close, Gtk::PACK_SHRINK);
  // GTK widgets stay hidden until shown, and the host receives the finished card, so everything is
  // shown here.
  card->show_all();
  return card;
}

}  // namespace

// The `.next` drops the optional answer so that callers get a plain Task<void>.
Task<void> showAboutDialog(ModalHost& host) {
  return host.present<bool>(ModalKind::dialog, [](const ModalAnswer<bool>& answer) { return buildAboutDialog(answer); })
      .next([](std::optional<bool>) {});
}

}  // namespace vandrelle
