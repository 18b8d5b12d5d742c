#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/sizegroup.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_context.h"
#include "app/widgets/window_height_share.h"
#include "platform/async/task.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

class Currency;

// The "Select Currency" sheet: the title above a scrolling list of every
// currency of the table, the starred ones first under "Starred" (in table
// order; a starred code the table lacks is ignored), the rest under "All
// Currencies". Without a starred currency there is no "Starred" section.
//
// A row shows the flag, "EUR - Euro", a star button (filled when starred)
// and, on the row of the selected code, a tick. The star toggles the code
// through StarredCurrenciesNotifier and the list follows at once; the sheet
// stays open and the selection is unchanged. A tap elsewhere on a row picks
// its code.
//
// The panel is 75 % of the window high (never within 60 px of its top).
// Widgets named "currency_picker", "picker_title", "currency_list",
// "currency_section_starred", "currency_section_all", and per row
// "currency_row_<code>", "currency_star_<code>", "currency_tick_<code>".
//
// Threads: main loop only. Listens to the starred currencies while it lives.
class CurrencyPicker : public Gtk::Box {
 public:
  static constexpr double kHeightShare = 0.75;
  static constexpr int kTopGap = 60;

  CurrencyPicker(ProviderContainer& container, std::string selectedCode, std::function<void(std::string)> onPick);
  ~CurrencyPicker() override;

  // The panel's height in a window `windowHeight` high.
  static int panelHeight(int windowHeight);

  // The codes of the rows in list order, and of the starred section alone.
  std::vector<std::string> listedCodes() const;
  std::vector<std::string> starredCodes() const { return starredShown_; }

 private:
  // Rebuild from state
  void rebuildList();
  Gtk::Widget& row(const Currency& currency, bool starred);
  Gtk::Widget& caption(const std::string& text, const std::string& name);

  ProviderContainer& container_;
  std::string selectedCode_;
  std::function<void(std::string)> onPick_;
  std::vector<std::string> starredShown_;
  sigc::connection starredWatch_;
  WindowHeightShare height_{*this, kHeightShare, kTopGap};

  // Widgets
  Gtk::Label title_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_;
  DroppedWidgets droppedRows_;
  // Every row's tick slot is as wide as the tick, so all stars form one column.
  Glib::RefPtr<Gtk::SizeGroup> tickColumn_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
};

// Opens the picker as a bottom sheet over the page; gives the picked code,
// or none when the sheet was closed without a pick.
Task<std::optional<std::string>> showCurrencyPicker(const ScreenContext& context, std::string selectedCode);

}  // namespace vandrelle
