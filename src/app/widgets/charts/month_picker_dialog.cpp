/*
 * Builds a month picker inside the modal host and turns a month tap into its answer.
 * `MonthPickerDialog::show` reduces `now` to its year and month and hands the host a factory. The
 * factory creates a `MonthPicker` box, which holds the `ModalAnswer`, the latest month that can be
 * picked and the year on display. The constructor lays out the title, year row, month grid and
 * cancel row, then `showYear` paints them. The arrows change `shownYear_` and repaint, a month
 * button gives the answer, and Cancel dismisses it.
 */
#include "app/widgets/charts/month_picker_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <array>
#include <string>

#include "app/widgets/icon_button.h"
#include "app/widgets/material_icon.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

// Indexed by month minus one; each entry is both the button text and the start of its accessible
// name.
constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The dialog's content; it lives as long as its route.
class MonthPicker : public Gtk::Box {
 public:
  // `shownYear_` starts at the latest year, so the picker opens on the year that holds the current
  // month.
  MonthPicker(ModalAnswer<std::string> answer, year_month latest)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), answer_(std::move(answer)), latest_(latest),
        shownYear_(static_cast<int>(latest.year())) {
    set_name("month_picker");
    get_style_context()->add_class("dialog-card");
    set_size_request(320, -1);
    set_margin_start(24);
    set_margin_end(24);
    auto* title = Gtk::manage(new Gtk::Label("Select Month"));
    title->get_style_context()->add_class("dialog-title");
    title->set_xalign(0);
    pack_start(*title, Gtk::PACK_SHRINK);
    pack_start(yearRow(), Gtk::PACK_SHRINK);
    pack_start(monthGrid(), Gtk::PACK_SHRINK);
    pack_start(cancelRow(), Gtk::PACK_SHRINK);
    showYear();
  }

 private:
  // The click handler steps `shownYear_` by `step` (-1 or +1) and repaints. `showYear` turns the
  // arrows off at the ends, which keeps the year in range.
  Gtk::Button& iconButton(std::uint32_t icon, const char* name, const char* accessibleName, int step) {
    auto* button = Gtk::manage(new IconButton(icon, 22, name, accessibleName));
    button->signal_clicked().connect([this, step] {
      shownYear_ += step;
      showYear();
    });
    return *button;
  }

  Gtk::Widget& yearRow() {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    row->pack_start(previous_, Gtk::PACK_SHRINK);
    year_.set_name("month_picker_year");
    addWidgetCss(year_, "font-size: 18px; font-weight: 700;");
    row->pack_start(year_, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(next_, Gtk::PACK_SHRINK);
    return *row;
  }

  Gtk::Widget& monthGrid() {
    auto* grid = Gtk::manage(new Gtk::Grid());
    grid->set_row_spacing(8);
    grid->set_column_spacing(8);
    grid->set_column_homogeneous(true);
    for (unsigned month = 1; month <= 12; ++month) {
      auto* button = Gtk::manage(new Gtk::Button(kMonthNames[month - 1]));
      button->set_name("month_picker_month_" + std::to_string(month));
      button->get_style_context()->add_class("dialog-confirm");
      button->signal_clicked().connect([this, month] {
        answer_.give(toMonthKey(LocalDateTime(local_days(year(shownYear_) / month / 1))));
      });
      // The grid has three columns and four rows. For example, month 5 has index 4, so it goes in
      // column 4 % 3 = 1 and row 4 / 3 = 1.
      grid->attach(*button, static_cast<int>((month - 1) % 3), static_cast<int>((month - 1) / 3));
      // Kept so `showYear` can enable, relabel and rename each button whenever the year changes.
      months_[month - 1] = button;
    }
    return *grid;
  }

  Gtk::Widget& cancelRow() {
    auto* cancel = Gtk::manage(new Gtk::Button("Cancel"));
    cancel->set_name("month_picker_cancel");
    cancel->get_style_context()->add_class("dialog-cancel");
    cancel->set_halign(Gtk::ALIGN_END);
    cancel->signal_clicked().connect([this] { answer_.dismiss(); });
    return *cancel;
  }

  void showYear() {
    const int latestYear = static_cast<int>(latest_.year());
    year_.set_text(std::to_string(shownYear_));
    // Previous stops at `MonthPickerDialog::kFirstYear`; next stops at the year of the latest
    // month.
    previous_.set_sensitive(shownYear_ > MonthPickerDialog::kFirstYear);
    next_.set_sensitive(shownYear_ < latestYear);
    for (unsigned month = 1; month <= 12; ++month) {
      Gtk::Button& button = *months_[month - 1];
      // Example with latest March 2024: at 2024, April to December are off and March is
      // underlined. Stepping to 2023 turns every month on and removes the underline.
      const bool current = year(shownYear_) / month == latest_;
      button.set_sensitive(year(shownYear_) / month <= latest_);
      // The current month is marked in its text, which each year redraws.
      const std::string name = kMonthNames[month - 1];
      // The button's child is its label. Markup is used only to underline the current month.
      static_cast<Gtk::Label*>(button.get_child())->set_markup(current ? "<u>" + name + "</u>" : name);
      // The accessible name adds the year, since the visible text is the same in every year.
      button.get_accessible()->set_name(name + " " + std::to_string(shownYear_));
    }
  }

  ModalAnswer<std::string> answer_;
  year_month latest_;
  int shownYear_;
  // These references are bound during member initialization, after `shownYear_` and before the
  // constructor body packs them in `yearRow`.
  Gtk::Button& previous_ = iconButton(MaterialIcon::kChevronLeft, "month_picker_previous_year", "Previous year", -1);
  Gtk::Button& next_ = iconButton(MaterialIcon::kChevronRight, "month_picker_next_year", "Next year", 1);
  Gtk::Label year_;
  std::array<Gtk::Button*, 12> months_{};
};

}  // namespace

// The picker's limit is the month of `now`, read from its date after flooring to whole days. The
// returned task is whatever the host's `present` gives.
Task<std::optional<std::string>> MonthPickerDialog::show(ModalHost& host, LocalDateTime now) {
  const year_month_day today(floor<days>(now));
  const year_month latest = today.year() / today.month();
  return host.present<std::string>(ModalKind::dialog, [latest](ModalAnswer<std::string> answer) {
    return Gtk::manage(new MonthPicker(std::move(answer), latest));
  });
}

}  // namespace vandrelle
