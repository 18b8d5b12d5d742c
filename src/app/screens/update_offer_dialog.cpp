/*
 * Runs the update-offer flow that starts after the update check. offerUpdate waits for
 * UpdateCheckService's result and skips the dialog when there is no offer, when the offered
 * version equals the one stored as put off, or when the shell has left the screen. Otherwise it
 * presents the card from buildUpdateOfferDialog through the modal host. Both buttons answer the
 * modal through the same ModalAnswer: "Later" answers only after storing the offered version, and
 * "Download update" answers only once the launcher has accepted the link.
 */
#include "app/screens/update_offer_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <iostream>

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "app/services/update_check_service.h"
#include "app/shell/url_launcher.h"
#include "app/widgets/dialog_parts.h"
#include "platform/ui/page_context.h"

namespace vandrelle {
namespace {

namespace keys = preference_keys;

std::string offerText(const AppUpdateInfo& offer) {
  // With latestVersion "2.1.0" and currentVersion "2.0.3", this gives "A newer version (2.1.0) is
  // available. You are on 2.0.3."
  return "A newer version (" + offer.latestVersion + ") is available. You are on " + offer.currentVersion + ".";
}

void putOff(const AppUpdateInfo& offer, const ModalAnswer<bool>& answer) {
  // Closes once the write is over, whatever its outcome: a failed preference
  // write is not reported, and the dialog must not hang open.
  AppStorage::setString(keys::kDismissedUpdateVersion, offer.latestVersion)
      .then([answer] { answer.give(true); }, [answer](std::exception_ptr) { answer.give(true); });
}

void download(const AppUpdateInfo& offer, const ModalAnswer<bool>& answer) {
  try {
    UrlLauncher::launch(offer.downloadUrl);
  } catch (const std::exception& error) {
    std::cerr << "Could not open the download link: " << error.what() << '\n';
    return;  // the dialog stays open: "Later" or closing it still work
  }
  answer.give(true);
}

Gtk::Widget* buildUpdateOfferDialog(const AppUpdateInfo& offer, const ModalAnswer<bool>& answer) {
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
  card->set_name("update_dialog");
  card->get_style_context()->add_class("dialog-card");
  card->set_size_request(320, -1);
  card->set_margin_start(24);
  card->set_margin_end(24);
  card->pack_start(dialogLabel("Update available", "update_title", "dialog-title"), Gtk::PACK_SHRINK);
  card->pack_start(dialogLabel(offerText(offer), "update_message", "dialog-message"), Gtk::PACK_SHRINK);

  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(8);
  Gtk::Button& later = dialogButton("Later", "update_later", "dialog-cancel");
  // Each handler holds its own copy of the offer and the answer, so the clicks don't depend on the
  // caller's offer still existing.
  later.signal_clicked().connect([offer, answer] { putOff(offer, answer); });
  Gtk::Button& get = dialogButton("Download update", "update_download", "dialog-filled");
  get.signal_clicked().connect([offer, answer] { download(offer, answer); });
  buttons->pack_start(later, Gtk::PACK_SHRINK);
  buttons->pack_start(get, Gtk::PACK_SHRINK);
  card->pack_start(*buttons, Gtk::PACK_SHRINK);
  // The keyboard starts in the dialog, on its first button, so Tab and Enter
  // act on its buttons.
  later.signal_map().connect([&later] { later.grab_focus(); });
  card->show_all();
  return card;
}

}  // namespace

// The answer is thrown away whether it is present or not, so closing by a button, Escape or a
// click outside all complete the task the same way.
Task<void> showUpdateOfferDialog(ModalHost& host, const AppUpdateInfo& offer) {
  return host
      .present<bool>(ModalKind::dialog, [&](const ModalAnswer<bool>& answer) { return buildUpdateOfferDialog(offer, answer); })
      .next([](std::optional<bool>) {});
}

Task<void> offerUpdate(ModalHost& host, Gtk::Widget& shell) {
  // The context is made before the check and captured by value, so after the asynchronous wait the
  // continuation can still ask whether the shell is on screen.
  PageContext page(host, shell);
  return UpdateCheckService::checkForUpdate().next([page](std::optional<AppUpdateInfo> offer) {
    // getString gives nothing before init or before any put-off. An empty optional never equals a
    // string, so the offer is then shown. With "2.1.0" stored, an offer of "2.1.0" is skipped and
    // one of "2.2.0" is shown.
    const bool putOff = offer && AppStorage::getString(keys::kDismissedUpdateVersion) == offer->latestVersion;
    // A completed empty task lets the caller's chain finish the same way as when a dialog has
    // closed.
    if (!offer || putOff || !page.isShown()) return Task<void>::capture([] {});
    return showUpdateOfferDialog(page.modalHost(), *offer);
  });
}

}  // namespace vandrelle
