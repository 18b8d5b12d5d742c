/*
 * Builds one authenticator card: a row holding the lock icon, a column with the title, the status
 * line and the added date, and a delete button, all filled from factor_texts for the given factor
 * and its 1-based position.
 */
#include "app/screens/settings/factor_card.h"

#include "app/screens/settings/factor_texts.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {


// Every text label gets a widget name, a style class and left alignment through this helper.
void named(Gtk::Label& label, const char* name, const char* styleClass) {
  label.set_name(name);
  label.get_style_context()->add_class(styleClass);
  label.set_xalign(0);
}

}  // namespace

FactorCard::FactorCard(const AuthFactor& factor, std::size_t position, std::function<void()> onDelete)
    : onDelete_(std::move(onDelete)),
      lock_(MaterialIcon::kLock, 28),
      title_(factor_texts::title(factor, position)),
      status_(factor_texts::status(factor)),
      added_(factor_texts::added(factor.createdAt)) {
  set_name("factor_card");
  lock_.get_style_context()->add_class("factor-icon");
  row_.pack_start(lock_, Gtk::PACK_SHRINK);

  named(title_, "factor_title", "factor-name");
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  named(statusCaption_, "factor_status_caption", "factor-line");
  named(status_, "factor_status", "factor-line");
  // The status label's extra class follows verification, the same test factor_texts::status uses
  // to pick its word.
  status_.get_style_context()->add_class(factor.isVerified() ? "factor-status-active" : "factor-status-unverified");
  statusLine_.pack_start(statusCaption_, Gtk::PACK_SHRINK);
  statusLine_.pack_start(status_, Gtk::PACK_SHRINK);
  texts_.pack_start(statusLine_, Gtk::PACK_SHRINK);
  named(added_, "factor_added", "factor-line");
  texts_.pack_start(added_, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);

  delete_.set_name("factor_delete");
  delete_.get_style_context()->add_class("icon-button");
  delete_.get_style_context()->add_class("factor-delete");
  delete_.set_relief(Gtk::RELIEF_NONE);
  delete_.set_valign(Gtk::ALIGN_CENTER);
  delete_.add(*Gtk::manage(new MaterialIcon(MaterialIcon::kDelete, 24)));
  // The accessible name and tooltip use the label's final text, so they say "Remove Authenticator
  // 2" for an unnamed second factor.
  const std::string action = "Remove " + title_.get_text();
  delete_.get_accessible()->set_name(action);
  delete_.set_tooltip_text(action);
  // The card only calls onDelete_; confirming and removing are left to whoever supplied it.
  delete_.signal_clicked().connect([this] { onDelete_(); });
  row_.pack_start(delete_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
