#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "app/screen_context.h"
#include "app/widgets/material_icon.h"
#include "platform/async/liveness.h"

namespace vandrelle {

// The currency field of the transaction sheets: the flag, a space and the
// code of the selected currency at 16 px, a drop-down arrow at the right end,
// 52 px high on the raised surface with a thin grey line under it. A tap
// opens the "Select Currency" picker; a pick selects that code and hands it
// to `onChanged`, a dismissal changes nothing.
//
// The owner passes its code on every rebuild (`setCode`), so the field always
// shows the currency its sheet will save. A code outside the table shows the
// US dollar's flag and code while `selectedCode` stays the owner's code.
//
// Child named "currency_field_text"; the field's accessible name is the code
// it shows.
//
// Threads: main loop only.
class CurrencySelector : public Gtk::Button {
 public:
  static constexpr int kHeight = 52;
  static constexpr std::uint32_t kDropDownIcon = 0xE5C5;  // arrow_drop_down

  CurrencySelector(const ScreenContext& context, std::string code, std::function<void(const std::string&)> onChanged);

  void setCode(const std::string& code);
  const std::string& selectedCode() const { return selectedCode_; }
  // What the field shows: the flag, a space and the code.
  std::string shownText() const { return text_.get_text(); }

 private:
  // Signal handlers
  void onTapped();

  void showSelected();

  const ScreenContext& context_;
  std::string selectedCode_;
  std::function<void(const std::string&)> onChanged_;

  // Widgets
  Gtk::Box row_;
  Gtk::Label text_;
  MaterialIcon arrow_;

  Liveness liveness_;
};

}  // namespace vandrelle
