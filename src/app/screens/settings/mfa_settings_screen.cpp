/*
 * Lists the account's authenticators and runs the add and remove flows on them. loadFactors is the
 * hub: the constructor, a removal and the set-up page's close hook all call it. It refreshes the
 * session, copies the factors into factors_ and calls showFactors, which swaps the body in frame_
 * for the spinner, the empty state or the card list. Callbacks capture self_, a PageContext, and
 * check it before touching the page, because dialogs and requests may finish after the page has
 * closed.
 */
#include "app/screens/settings/mfa_settings_screen.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "app/screen_context.h"
#include "app/screens/auth/auth_failure_text.h"
#include "app/screens/auth/mfa_look.h"
#include "app/screens/settings/authenticator_name_dialog.h"
#include "app/screens/settings/factor_card.h"
#include "app/screens/settings/mfa_setup_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/full_page_route.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kSecurityIcon = 0xE32A;
constexpr int kFabRoom = 88;  // below the last card, so the floating button covers none
constexpr int kShadowRoom = 12;
constexpr char kRemoveTitle[] = "Remove Authenticator?";
constexpr char kRemoveMessage[] =
    "Are you sure you want to remove this authenticator? You will need to scan a new QR code to re-enable it.";

Gtk::Label& centredLabel(const std::string& text, const char* name, const char* styleClass) {
  return styleMfaLabel(*Gtk::manage(new Gtk::Label(text)), name, styleClass, MfaTextAlign::centre);
}

void showFailure(SnackBarHost& snackBars, std::exception_ptr error) {
  snackBars.show(SnackBar{.message = "Error: " + errorDescription(error), .tone = SnackBarTone::failed});
}

}  // namespace

MfaSettingsScreen::MfaSettingsScreen(const ScreenContext& context, std::function<void()> close)
    : context_(context),
      close_(std::move(close)),
      self_(context.modalHost(), *this),
      appBar_(kTitle, "page-title", [this] { close_(); }),
      add_([this] { addNew(); }, "Add Authenticator", FloatingAddButton::Look::extended) {
  installMfaLook();
  set_name("mfa_settings_screen");
  page_.get_style_context()->add_class("vd-page");
  page_.get_style_context()->add_class("page-padding");
  page_.pack_start(appBar_, Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(frame_);
  page_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  add(page_);
  add_overlay(add_);
  show_all();
  // Loading starts only after the widgets are in place, because it shows the spinner at once; the
  // returned task is not awaited.
  loadFactors();
}

void MfaSettingsScreen::open(const ScreenContext& context, std::function<void()> onClosed) {
  openFullPageWithCloseHook(
      context.modalHost(),
      [&context](std::function<void()> close) -> Gtk::Widget& {
        return *Gtk::manage(new MfaSettingsScreen(context, std::move(close)));
      },
      std::move(onClosed));
}

Task<void> MfaSettingsScreen::loadFactors() {
  // This is a counter, not a flag, so overlapping loads keep the spinner until the last one
  // settles: two loads raise it to 2, and the first settle lowers it to 1, which still shows the
  // spinner.
  ++pendingLoads_;
  showFactors();
  Task<void>::Promise loaded;
  // One settle path serves success and failure: it ends this load, reads the factors from the
  // session either way, and adds a snack bar only on failure. The promise is settled even when the
  // page is gone, so anything awaiting the task still resumes.
  auto settle = [this, self = self_, loaded](std::exception_ptr error) {
    if (self.window()) {
      --pendingLoads_;
      factors_ = AuthService::getFactors();
      showFactors();
      if (error) showFailure(context_.snackBarHost(), error);
    }
    loaded.setValue();
  };
  AuthService::refreshSession().then([settle](AuthSession) { settle(nullptr); },
                                            [settle](std::exception_ptr error) { settle(error); });
  return loaded.task();
}

void MfaSettingsScreen::deleteFactor(const std::string& factorId) {
  const ConfirmationLook look{.confirmLabel = "Remove"};
  showConfirmationDialog(context_.modalHost(), kRemoveMessage, kRemoveTitle, look)
      .then([this, self = self_, factorId](bool confirmed) {
        // Nothing happens on Cancel, or when the page has lost its window while the dialog was
        // open.
        if (!confirmed || !self.window()) return;
        AuthService::unenrollTotp(factorId).then(
            [this, self](std::string) {
              if (!self.window()) return;
              // The success snack bar waits until the reload has settled, and appears only if the
              // page is still shown.
              loadFactors().then([this, self] {
                if (self.isShown()) context_.snackBarHost().show(SnackBar{.message = kRemoved});
              });
            },
            [this, self](std::exception_ptr error) {
              if (self.isShown()) showFailure(context_.snackBarHost(), error);
            });
      });
}

void MfaSettingsScreen::addNew() {
  showAuthenticatorNameDialog(context_.modalHost()).then([this, self = self_](std::optional<std::string> name) {
    // Cancel gives no value and a blank name gives "", and both stop here; the set-up page opens
    // only with a non-empty name.
    if (!name || name->empty() || !self.isShown()) return;
    MfaSetupScreen::open(context_, *name, [this, self] {
      // The hook runs however the set-up page closes, so the list reloads after a success and
      // after a back press alike.
      if (self.window()) loadFactors();
    });
  });
}

void MfaSettingsScreen::showFactors() {
  Gtk::Widget* body = nullptr;
  // The spinner wins over the list while any load is pending, even when factors_ already holds an
  // older list.
  if (isLoading()) {
    auto* spinner = Gtk::manage(new Gtk::Spinner());
    spinner->set_name("mfa_factors_spinner");
    spinner->set_size_request(36, 36);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_margin_top(48);
    spinner->get_accessible()->set_name("Loading");
    spinner->start();
    body = spinner;
  } else if (factors_.empty()) {
    body = &emptyState();
  } else {
    body = &factorList();
  }
  // The old body leaves frame_ before the new one is added, so the frame holds one body at a time.
  droppedBodies_.dropChild(frame_);
  frame_.add(*body);
  body->show_all();
}

Gtk::Widget& MfaSettingsScreen::emptyState() {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  column->set_name("mfa_factors_empty");
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_top(64);
  auto* icon = Gtk::manage(new MaterialIcon(kSecurityIcon, 64));
  icon->get_style_context()->add_class("mfa-empty-icon");
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(centredLabel("No authenticators set up", "mfa_empty_title", "mfa-empty-title"), Gtk::PACK_SHRINK);
  column->pack_start(centredLabel("Add one to secure your account", "mfa_empty_text", "mfa-text"), Gtk::PACK_SHRINK);
  return *column;
}

Gtk::Widget& MfaSettingsScreen::factorList() {
  auto* list = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  list->set_name("mfa_factor_list");
  list->set_margin_bottom(kFabRoom);
  // Room for the cards' shadows inside the scroller.
  list->set_margin_start(kShadowRoom);
  list->set_margin_end(kShadowRoom);
  list->set_margin_top(kShadowRoom);
  for (std::size_t i = 0; i < factors_.size(); ++i) {
    // The id is copied out because factors_ is replaced on each load, and the card's callback may
    // run later.
    const std::string id = factors_[i].id;
    // Positions count from 1, so the third unnamed factor is titled "Authenticator 3".
    list->pack_start(*Gtk::manage(new FactorCard(factors_[i], i + 1, [this, id] { deleteFactor(id); })),
                     Gtk::PACK_SHRINK);
  }
  return *list;
}

}  // namespace vandrelle
