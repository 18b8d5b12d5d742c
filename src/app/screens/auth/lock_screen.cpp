/*
 * Runs the app-lock flow inside a single-child event box. authenticate checks the lock preference,
 * then platform support, then asks the user to authenticate. Each path ends in openLock, which
 * swaps the closed column for the child from makeChild_, or in fail, which shows the failure text
 * and the Unlock button again. busy_, open_ and failureText_ hold the state, and showState redraws
 * the closed view from them after each change.
 */
#include "app/screens/auth/lock_screen.h"

#include <exception>

#include "app/screens/auth/biom_auth.h"
#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr int kLockIconSize = 80;
constexpr int kColumnWidth = 280;

bool lockSwitchedOn() { return AppStorage::getString(preference_keys::kBiometricEnabled) == "true"; }

}  // namespace

LockScreen::LockScreen(std::function<Gtk::Widget*()> makeChild)
    : makeChild_(std::move(makeChild)), unlock_([this] { authenticate(); }, "Unlock", MaterialIcon::kFingerprint) {
  set_name("lock_screen");
  get_style_context()->add_class("vd-page");

  column_.set_name("lock_view");
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_size_request(kColumnWidth, -1);
  auto* icon = Gtk::manage(new MaterialIcon(MaterialIcon::kLock, kLockIconSize));
  icon->get_style_context()->add_class("lock-icon");
  column_.pack_start(*icon, Gtk::PACK_SHRINK);
  title_.set_name("lock_title");
  title_.get_style_context()->add_class("lock-title");
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  failure_.set_name("lock_failure");
  failure_.get_style_context()->add_class("lock-failure");
  failure_.set_justify(Gtk::JUSTIFY_CENTER);
  failure_.set_line_wrap(true);
  column_.pack_start(failure_, Gtk::PACK_SHRINK);
  spinner_.set_name("lock_spinner");
  spinner_.get_style_context()->add_class("lock-spinner");
  spinner_.set_size_request(36, 36);
  spinner_.get_accessible()->set_name("Authenticating");
  column_.pack_start(spinner_, Gtk::PACK_SHRINK);
  unlock_.set_name("unlock_button");
  unlock_.set_margin_top(8);
  column_.pack_start(unlock_, Gtk::PACK_SHRINK);
  column_.show_all();
  // Only the lock's state shows or hides these, whoever shows the page.
  for (Gtk::Widget* stateful : {static_cast<Gtk::Widget*>(&failure_), static_cast<Gtk::Widget*>(&spinner_),
                                static_cast<Gtk::Widget*>(&unlock_)})
    stateful->set_no_show_all(true);
  add(column_);

  authenticate();
}

void LockScreen::replaceChild() {
  if (!open_) return;
  // The shown child goes to dropped_ before makeChild_ runs, so the box is empty when the new
  // child is added.
  dropped_.dropChild(*this);
  Gtk::Widget* next = makeChild_();
  add(*next);
  next->show();
}

void LockScreen::authenticate() {
  // The guard covers clicks on Unlock while a request is pending and any call after the lock has
  // opened. Because the constructor calls this, the first run starts here.
  if (open_ || busy_) return;  // the spinner stands in for "Unlock" meanwhile
  busy_ = true;
  failureText_.clear();
  showState();
  if (!lockSwitchedOn()) {
    openLock();
    return;
  }
  // A failed support query counts as no support, so on a device without a service the lock simply
  // opens instead of showing a failure.
  BiomAuth::isSupported().then(
      liveness_.guard([this](bool supported) { onSupportKnown(supported); }),
      // No service answers at all: the device offers no authentication.
      liveness_.guard([this](std::exception_ptr) { onSupportKnown(false); }));
}

void LockScreen::onSupportKnown(bool supported) {
  if (!supported) {
    openLock();
    return;
  }
  // An error from the prompt is treated like a refusal: the failure text comes back and Unlock
  // reappears for another try.
  BiomAuth::authenticate().then(
      liveness_.guard([this](bool granted) { onAnswer(granted); }),
      liveness_.guard([this](std::exception_ptr) { fail(); }));
}

void LockScreen::onAnswer(bool granted) {
  if (granted) {
    openLock();
  } else {
    fail();
  }
}

void LockScreen::fail() {
  busy_ = false;
  failureText_ = kFailureText;
  showState();
}

void LockScreen::openLock() {
  busy_ = false;
  open_ = true;
  // Removes column_ from the event box's single slot so the child can take it. The closed view is
  // never shown again.
  remove();
  Gtk::Widget* child = makeChild_();
  add(*child);
  child->show();
}

void LockScreen::showState() {
  failure_.set_text(failureText_);
  failure_.set_visible(!failureText_.empty());
  spinner_.set_visible(busy_);
  if (busy_) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  // Unlock and the spinner take turns in the same place. Focus moves to Unlock whenever the view
  // is idle, so Enter retries at once.
  unlock_.set_visible(!busy_);
  if (!busy_) unlock_.grab_focus();
}

}  // namespace vandrelle
