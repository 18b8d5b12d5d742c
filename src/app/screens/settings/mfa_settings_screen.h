#pragma once

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <string>
#include <vector>

#include "app/widgets/floating_add_button.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/page_header.h"
#include "platform/async/task.h"
#include "platform/backend/auth_records.h"
#include "platform/ui/dropped_widgets.h"
#include "platform/ui/page_context.h"

namespace vandrelle {

class ScreenContext;

// The account's authenticators: the app bar "Two-Factor Authentication" with
// a back arrow, a spinner while loading, the empty state or one FactorCard
// per factor in the session's order, and "Add Authenticator" floating at the
// lower right.
//
// Loading (when the page opens and after each change) refreshes the session,
// so its user carries the server's factor list, then lists the session's
// factors. A refresh that fails still ends the loading and lists what the
// session holds, and says "Error: " and the failure in a danger snack bar.
//
// Removing asks "Remove Authenticator?" first; "Remove" unenrols, reloads and
// says "Authenticator removed successfully", a failure "Error: " and the
// server's message (danger). Adding asks for a name and opens the set-up page
// with a non-empty one; the list loads again however that page closes.
//
// Widgets named "mfa_settings_screen", "mfa_factors_spinner",
// "mfa_factors_empty", "mfa_empty_title", "mfa_empty_text", "mfa_factor_list"
// (FactorCards), "floating_add_button"; the back arrow "back_button".
// Threads: main loop only; the context outlives the page.
class MfaSettingsScreen : public Gtk::Overlay {
 public:
  static constexpr char kTitle[] = "Two-Factor Authentication";
  static constexpr char kRemoved[] = "Authenticator removed successfully";
  static constexpr int kMaxWidth = 640;

  // `close` closes the route that holds this page.
  MfaSettingsScreen(const ScreenContext& context, std::function<void()> close);

  // Opens the page above everything else; `onClosed` runs however it closes.
  static void open(const ScreenContext& context, std::function<void()> onClosed);

  bool isLoading() const { return pendingLoads_ > 0; }
  const std::vector<AuthFactor>& factors() const { return factors_; }

 private:
  // Signal handlers
  Task<void> loadFactors();
  void deleteFactor(const std::string& factorId);
  void addNew();

  // Rebuild from state
  void showFactors();
  Gtk::Widget& emptyState();
  Gtk::Widget& factorList();

  const ScreenContext& context_;
  std::function<void()> close_;
  PageContext self_;
  int pendingLoads_ = 0;
  std::vector<AuthFactor> factors_;

  // Widgets
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 16};
  PageHeader appBar_;
  Gtk::ScrolledWindow scroller_;
  MaxWidthFrame frame_{kMaxWidth};
  DroppedWidgets droppedBodies_;
  FloatingAddButton add_;
};

}  // namespace vandrelle
