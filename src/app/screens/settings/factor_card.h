#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cstddef>
#include <functional>

#include "app/widgets/glass_card.h"
#include "app/widgets/material_icon.h"
#include "platform/backend/auth_records.h"

namespace vandrelle {

// One authenticator of the list: a lock, its title, "Status: " with "Active"
// in `success` or "Unverified" in `textSecondary`, the day it was added, and
// a delete button in `danger` (accessible name "Remove " and the title) that
// runs `onDelete`.
//
// Widgets named "factor_card", "factor_title", "factor_status_caption",
// "factor_status", "factor_added", "factor_delete".
// Threads: main loop only.
class FactorCard : public GlassCard {
 public:
  FactorCard(const AuthFactor& factor, std::size_t position, std::function<void()> onDelete);

 private:
  std::function<void()> onDelete_;

  // Widgets
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 14};
  MaterialIcon lock_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label title_;
  Gtk::Box statusLine_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label statusCaption_{"Status: "};
  Gtk::Label status_;
  Gtk::Label added_;
  Gtk::Button delete_;
};

}  // namespace vandrelle
